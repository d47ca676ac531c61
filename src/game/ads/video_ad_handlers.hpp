#pragma once
// The three network handlers beside the router on the "Ad" object. Their identifiers come from the
// settings (ads.first.zone.*, ads.second.*, ads.fallback.*), filled by the builder.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/analytics.hpp"

namespace vandrel::game {

class AdAdmin;

// The first network: picks the zone of the request's kind, requests, and shows what it answers.
class PrimaryVideoAdHandler : public engine::Component {
 public:
  std::map<std::string, std::string> zones;  // by the zone fields' names (StartBall ... firstTry, ballnew)
  std::string networkName;                   // the network's name in ad events
  std::string Unit_Code;

  void SetUnitCode(std::uint64_t requestId, const std::string& kind);
  void Request(std::uint64_t requestId, const std::string& kind);
  void Show(std::uint64_t requestId, const std::string& kind, const std::string& adId);

 private:
  AdAdmin* router() const;
  void adEvent(platform::AdAction action, const std::string& kind);
};

// The second network: loads a placement and shows it after 2 real seconds when loaded. Its one
// listener is registered at its first frame and kept for its life.
class SecondaryVideoAdHandler : public engine::Component {
 public:
  std::map<std::string, std::string> placements;  // by kind; none for "Profess"
  std::string appId;
  std::shared_ptr<platform::SecondAdListener> listener;
  std::string Unit_Code;
  static constexpr double kShowDelay = 2.0;

  void onStart() override;
  void SetUnitCode(std::uint64_t requestId, const std::string& kind);
  void LoadAd();

  void OnRewardedLoaded(const std::string& placementId);
  void OnRewardedClosed(const std::string& placementId, bool rewarded);
  void OnError(const std::string& message);

 private:
  AdAdmin* router() const;
  std::uint64_t requestId_ = 0;  // the request the loaded placement belongs to
};

// A third network kept as configuration only: nothing requests or shows through it.
class FallbackVideoAdHandler : public engine::Component {
 public:
  std::string gameIdAndroid, gameIdIos;
  std::map<std::string, std::string> placements;
  std::string Unit_Code;
};

// Activates the revenue service once, before the first scene.
class AnalyticsActivator : public engine::Component {
 public:
  std::string apiKey;
  void onCreate() override;
};

}  // namespace vandrel::game
