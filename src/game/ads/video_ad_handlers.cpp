/*
 * Connects the router's numbered requests to two ad networks and hands their outcomes back to the
 * AdAdmin on the same object. The first network answers through callbacks that carry the request's
 * number, and they act only while the router still holds that request as current. The second
 * network reports through one long-lived listener that knows no request number, so its handler
 * remembers the number itself. Ad events go to analytics from the first network's path only. The
 * revenue service is activated here too, apart from the video flow.
 */
#include "game/ads/video_ad_handlers.hpp"

#include "base/log.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"
#include "game/ads/ad_admin.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {

// The zone field of a reward kind: the kind itself, but "BallNew" lives in `ballnew`.
std::string zoneField(const std::string& kind) {
  return kind == "BallNew" ? "ballnew" : kind;
}

// Forwards the network's events to the handler through a handle rather than a raw pointer, because
// the network is given shared hold of this listener and may call it after the component has gone.
class SecondListener final : public platform::SecondAdListener {
 public:
  explicit SecondListener(engine::Handle<SecondaryVideoAdHandler> handler) : handler_(handler) {}
  void onError(const std::string& message) override {
    handler_.with([&](SecondaryVideoAdHandler& h) { h.OnError(message); });
  }
  void onRewardedLoaded(const std::string& placementId) override {
    handler_.with([&](SecondaryVideoAdHandler& h) { h.OnRewardedLoaded(placementId); });
  }
  void onRewardedClosed(const std::string& placementId, bool rewarded) override {
    handler_.with([&](SecondaryVideoAdHandler& h) { h.OnRewardedClosed(placementId, rewarded); });
  }

 private:
  engine::Handle<SecondaryVideoAdHandler> handler_;
};

}  // namespace

// ---- the first network

AdAdmin* PrimaryVideoAdHandler::router() const {
  return object().get<AdAdmin>();
}

void PrimaryVideoAdHandler::adEvent(platform::AdAction action, const std::string& kind) {
  world().services().analytics->adEvent(action, platform::AdType::RewardedVideo, networkName, kind);
}

void PrimaryVideoAdHandler::SetUnitCode(std::uint64_t requestId, const std::string& kind) {
  // A kind without a zone keeps the Unit_Code already set. The code must be chosen before
  // Request(), which reads it.
  if (auto it = zones.find(zoneField(kind)); it != zones.end()) Unit_Code = it->second;
  Request(requestId, kind);
  adEvent(platform::AdAction::Request, kind);
}

void PrimaryVideoAdHandler::Request(std::uint64_t requestId, const std::string& kind) {
  // The answer comes through a callback that may run after this component is gone, so it captures
  // a handle and not `this`.
  engine::Handle<PrimaryVideoAdHandler> self = this;
  world().services().ads->first().requestRewarded(
      Unit_Code, [self, requestId, kind](Result<std::string> answer) {
        self.with([&](PrimaryVideoAdHandler& h) {
          AdAdmin* r = h.router();
          if (!r || !r->isCurrent(requestId)) return;  // a request replaced or timed out meanwhile
          if (!answer.ok()) {
            base::logInfo("ads", "onRewardedAd requestFailed: " + answer.error());
            h.adEvent(platform::AdAction::FailedShow, kind);
            return r->failed(requestId);
          }
          h.adEvent(platform::AdAction::Show, kind);
          // The kind and number travel on as arguments, so the show belongs to the request that
          // asked for it even if Unit_Code changes in between.
          h.Show(requestId, kind, answer.value());
        });
      });
}

void PrimaryVideoAdHandler::Show(std::uint64_t requestId, const std::string& kind, const std::string& adId) {
  AdAdmin* r = router();
  if (!r) return;
  // An answer that succeeded but names no ad cannot be shown, so the request ends as a failure at
  // once instead of waiting for the time-out.
  if (adId.empty()) return r->failed(requestId);
  engine::Handle<PrimaryVideoAdHandler> self = this;
  // Every callback reaches the request it was shown for, and only while that one is current.
  auto current = [self, requestId](auto&& f) {
    self.with([&](PrimaryVideoAdHandler& h) {
      if (AdAdmin* a = h.router(); a && a->isCurrent(requestId)) f(h, *a);
    });
  };
  platform::RewardedShowCallbacks callbacks;
  callbacks.impression = [current, requestId] {
    // Reaching the screen is reported separately from the reward, because it is what takes the
    // request out of the router's time-out.
    current([&](PrimaryVideoAdHandler&, AdAdmin& a) {
      base::logInfo("ads", "rewarded video impression");
      a.reachedScreen(requestId);
    });
  };
  callbacks.clicked = [current, kind] {
    current([&](PrimaryVideoAdHandler& h, AdAdmin&) { h.adEvent(platform::AdAction::Clicked, kind); });
  };
  // The reported view completion is ignored: payment hangs on `rewarded` alone, and a close that
  // finds the request still current ends it as a failure.
  callbacks.closed = [current, requestId](platform::ViewCompletion) {
    current([&](PrimaryVideoAdHandler&, AdAdmin& a) { a.failed(requestId); });
  };
  callbacks.failed = [current, requestId, kind](const std::string& message) {
    current([&](PrimaryVideoAdHandler& h, AdAdmin& a) {
      base::logInfo("ads", "onRewardedAd showFailed: " + message);
      h.adEvent(platform::AdAction::FailedShow, kind);
      a.failed(requestId);
    });
  };
  callbacks.rewarded = [current, requestId, kind] {
    current([&](PrimaryVideoAdHandler& h, AdAdmin& a) {
      h.adEvent(platform::AdAction::RewardReceived, kind);
      a.completed(requestId);
    });
  };
  world().services().ads->first().showRewarded(adId, std::move(callbacks));
}

// ---- the second network

AdAdmin* SecondaryVideoAdHandler::router() const {
  return object().get<AdAdmin>();
}

void SecondaryVideoAdHandler::onStart() {
  platform::SecondAdNetwork& network = world().services().ads->second();
  network.configure(appId);
  // The component keeps its own shared hold on the listener, so the listener lives at least as
  // long as the handler does.
  listener = std::make_shared<SecondListener>(engine::Handle<SecondaryVideoAdHandler>(this));
  network.setListener(listener);
}

void SecondaryVideoAdHandler::SetUnitCode(std::uint64_t requestId, const std::string& kind) {
  // "Profess" has no placement here: the last one stays in use.
  if (auto it = placements.find(zoneField(kind)); it != placements.end()) Unit_Code = it->second;
  // The network's callbacks name a placement and not a request, so this number is what ties them
  // to the router. It is set before LoadAd() so that an early error already finds it.
  requestId_ = requestId;
  LoadAd();
}

void SecondaryVideoAdHandler::LoadAd() {
  world().services().ads->second().prepareRewarded(Unit_Code);
  // A copy, because another request may change Unit_Code during the delay; the check then still
  // asks about the placement prepared here.
  std::string placement = Unit_Code;
  // One check after 2 real seconds, with no repeat. A placement not loaded by then is not shown by
  // this call, and nothing is reported to the router from here.
  invokeRealtime(kShowDelay, [this, placement] {
    platform::SecondAdNetwork& network = world().services().ads->second();
    if (network.isLoaded(placement)) network.show(placement);
  });
}

// Nothing to do: showing hangs on the delayed check in LoadAd(), not on this event.
void SecondaryVideoAdHandler::OnRewardedLoaded(const std::string& /*placementId*/) {}

void SecondaryVideoAdHandler::OnRewardedClosed(const std::string& /*placementId*/, bool rewarded) {
  if (!rewarded) return;
  if (AdAdmin* r = router()) r->completed(requestId_);
}

// Unlike a failure on the first network, an error here asks the router to move on to its next
// agency for the same request.
void SecondaryVideoAdHandler::OnError(const std::string& message) {
  base::logInfo("ads", "second network error: " + message);
  if (AdAdmin* r = router()) r->nextAgency(requestId_);
}

// ---- the revenue service

void AnalyticsActivator::onCreate() {
  world().services().revenueAnalytics->activate(apiKey);
}

}  // namespace vandrel::game
