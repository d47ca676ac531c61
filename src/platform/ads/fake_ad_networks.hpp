/*
 * One object plays both networks: first() and second() hand out the object itself through its
 * private bases, and the game's calls land in public fields the test reads. Time has no effect
 * here, since advance and closeVideo do nothing and onScreen is always nullptr, so a stored
 * answer, show callback or listener runs only when the test invokes it.
 */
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
  struct NativeShow {
    std::string adId;
    std::weak_ptr<NativeAdView> view;
    NativeShowCallbacks callbacks;
  };

  FirstAdNetwork& first() override { return *this; }
  SecondAdNetwork& second() override { return *this; }
  void advance(double /*realSeconds*/) override {}
  const VideoOnScreen* onScreen() const override { return nullptr; }
  void closeVideo() override {}
  void pressNative(const std::string& adId) override { pressedNative.push_back(adId); }

  // Entries stay in call order after they are answered. A callback that makes the game request
  // again grows this vector and may move its elements, so copy the answer out before calling it.
  std::vector<Request> requests;
  std::vector<Show> shows;
  std::vector<Request> nativeRequests;
  std::vector<NativeShow> nativeShows;
  std::vector<std::string> destroyedNative, pressedNative;
  std::string appId;
  std::vector<std::string> prepared, shownPlacements;
  // Filled by the test: prepareRewarded only records the placement, so isLoaded stays false until
  // the id is inserted here.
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
  void requestNative(const std::string& zoneId, RequestAnswer answer) override {
    nativeRequests.push_back({zoneId, std::move(answer)});
  }
  void showNative(const std::string& adId, std::weak_ptr<NativeAdView> view,
                  NativeShowCallbacks callbacks) override {
    nativeShows.push_back({adId, std::move(view), std::move(callbacks)});
  }
  void destroyNative(const std::string& adId) override { destroyedNative.push_back(adId); }
  void configure(const std::string& id) override { appId = id; }
  void prepareRewarded(const std::string& placementId) override { prepared.push_back(placementId); }
  void setListener(std::weak_ptr<SecondAdListener> l) override {
    listener = std::move(l);
    ++listenersSet;
  }
  bool isLoaded(const std::string& placementId) const override { return loaded.count(placementId) > 0; }
  // A placement that was not loaded is recorded too, so a test can catch a show made too early.
  void show(const std::string& placementId) override {
    loaded.erase(placementId);  // a shown ad is spent, as on a real network
    shownPlacements.push_back(placementId);
  }
};

}  // namespace vandrel::platform
