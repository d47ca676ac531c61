#pragma once
// Ad networks a test drives by hand: requests, shows and loads are recorded, and the test calls
// their callbacks itself, as often and in whatever order the case needs.

#include <set>
#include <vector>

#include "platform/ads/ad_networks.hpp"

namespace vandrel::platform {

class FakeAdNetworks final : public AdNetworks, private FirstAdNetwork, private SecondAdNetwork {
 public:
  struct Request {
    std::string zoneId;
    RequestAnswer answer;
  };
  struct Show {
    std::string adId;
    RewardedShowCallbacks callbacks;
  };

  FirstAdNetwork& first() override { return *this; }
  SecondAdNetwork& second() override { return *this; }
  void advance(double /*realSeconds*/) override {}
  const VideoOnScreen* onScreen() const override { return nullptr; }
  void closeVideo() override {}

  std::vector<Request> requests;
  std::vector<Show> shows;
  std::string appId;
  std::vector<std::string> prepared, shownPlacements;
  std::set<std::string> loaded;
  int listenersSet = 0;
  std::weak_ptr<SecondAdListener> listener;

 private:
  void requestRewarded(const std::string& zoneId, RequestAnswer answer) override {
    requests.push_back({zoneId, std::move(answer)});
  }
  void showRewarded(const std::string& adId, RewardedShowCallbacks callbacks) override {
    shows.push_back({adId, std::move(callbacks)});
  }
  void configure(const std::string& id) override { appId = id; }
  void prepareRewarded(const std::string& placementId) override { prepared.push_back(placementId); }
  void setListener(std::weak_ptr<SecondAdListener> l) override {
    listener = std::move(l);
    ++listenersSet;
  }
  bool isLoaded(const std::string& placementId) const override { return loaded.count(placementId) > 0; }
  void show(const std::string& placementId) override {
    loaded.erase(placementId);  // a shown ad is spent, as on a real network
    shownPlacements.push_back(placementId);
  }
};

}  // namespace vandrel::platform
