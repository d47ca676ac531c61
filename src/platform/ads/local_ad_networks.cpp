/*
 * Simulates both ad networks on one clock that moves only in advance(). Requests and failures
 * become delayed calls in due_, while a show that succeeds fills the single video_ slot, which
 * both networks share. advance() first plays the video on and ends it if its time has come, then
 * runs the delayed calls that are due. An ad must be requested or prepared, and its answer
 * delivered, before it can be shown, and each show uses that ad up.
 */
#include "platform/ads/local_ad_networks.hpp"

#include <algorithm>

#include "base/log.hpp"

namespace vandrel::platform {

// Only "yes" turns filling on, and an outcome that matches none of the three words keeps the
// default, Complete.
LocalAdBehaviour LocalAdBehaviour::fromSettings(const Settings& settings) {
  LocalAdBehaviour b;
  b.fill = settings.text("ads.local.fill") == "yes";
  const std::string& outcome = settings.text("ads.local.outcome");
  if (outcome == "skip") b.outcome = Outcome::Skip;
  if (outcome == "fail") b.outcome = Outcome::Fail;
  if (outcome == "silent") b.outcome = Outcome::Silent;
  b.fillSeconds = settings.number("ads.local.fill_seconds");
  b.playSeconds = settings.number("ads.local.play_seconds");
  return b;
}

void LocalAdNetworks::later(double delay, std::function<void()> call) {
  due_.push_back({now_ + std::max(0.0, delay), nextOrder_++, std::move(call)});
}

void LocalAdNetworks::advance(double realSeconds) {
  now_ += std::max(0.0, realSeconds);
  if (video_) {
    Playing& v = *video_;
    if (!v.started) {
      // The first advance after play() only sends the impression; elapsed stays at 0 until the
      // next one.
      v.started = true;
      if (impression_) impression_();
    } else {
      v.screen.elapsed += std::max(0.0, realSeconds);
    }
    // Skip is tested before completion, so a clip short enough to become closable at its very end
    // still counts as skipped under that setting.
    if (video_ && behaviour_.outcome == LocalAdBehaviour::Outcome::Skip && video_->screen.closable())
      end(ViewCompletion::Skipped);
    else if (video_ && video_->screen.elapsed >= video_->screen.length)
      end(ViewCompletion::Completed);
  }
  // Calls due now, in the order they were scheduled; a call may schedule more for later frames.
  std::vector<Due> ready;
  // Due calls leave due_ before any of them runs, because a call may push into due_ through
  // later() and invalidate its iterators. Something scheduled with no delay from inside a call
  // therefore waits for the next advance.
  auto split = std::stable_partition(due_.begin(), due_.end(), [this](const Due& d) { return d.at > now_; });
  std::move(split, due_.end(), std::back_inserter(ready));
  due_.erase(split, due_.end());
  std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (Due& d : ready) d.call();
}

bool LocalAdNetworks::play(std::function<void()> impression, std::function<void()> rewarded,
                           std::function<void(ViewCompletion)> closed) {
  if (video_) return false;
  Playing v;
  v.screen.intro = kIntroSeconds;
  v.screen.length = kIntroSeconds + behaviour_.playSeconds;
  // With a 15 s clip the length is 16 and the close control shows at 6; with a 3 s clip both are
  // 4, so the video can't be closed before its end.
  v.screen.closableAfter = kIntroSeconds + std::min(kSkipAfterSeconds, behaviour_.playSeconds);
  v.rewarded = std::move(rewarded);
  v.closed = std::move(closed);
  impression_ = std::move(impression);
  video_ = std::move(v);
  return true;
}

void LocalAdNetworks::end(ViewCompletion how) {
  if (!video_) return;
  // The slot is emptied before the callbacks run, so that a callback can start another video;
  // resetting afterwards would wipe out the new one.
  Playing v = std::move(*video_);
  video_.reset();
  impression_ = nullptr;
  if (how == ViewCompletion::Completed && v.rewarded) v.rewarded();
  if (v.closed) v.closed(how);
}

void LocalAdNetworks::closeVideo() {
  if (!video_ || !video_->screen.closable()) return;
  end(video_->screen.elapsed >= video_->screen.length ? ViewCompletion::Completed : ViewCompletion::Skipped);
}

// ---- the first network

void LocalAdNetworks::requestRewarded(const std::string& zoneId, RequestAnswer answer) {
  if (behaviour_.outcome == LocalAdBehaviour::Outcome::Silent) return;
  later(behaviour_.fillSeconds, [this, zoneId, answer = std::move(answer)] {
    if (!behaviour_.fill) return answer(fail("no fill for zone " + zoneId));
    std::string id = "local-" + std::to_string(nextAdId_++);
    // Recorded before the answer goes out, so the receiver can show the ad from inside its
    // callback.
    issued_.insert(id);
    answer(id);
  });
}

void LocalAdNetworks::showRewarded(const std::string& adId, RewardedShowCallbacks callbacks) {
  auto failLater = [this](std::function<void(const std::string&)> failed, std::string message) {
    later(kFailAfterSeconds, [failed = std::move(failed), message] {
      if (failed) failed(message);
    });
  };
  // Erasing spends the id whatever follows: a show that fails because another video is playing
  // needs a new request.
  if (!issued_.erase(adId)) return failLater(std::move(callbacks.failed), "no ad with the id " + adId);
  if (behaviour_.outcome == LocalAdBehaviour::Outcome::Fail)
    return failLater(std::move(callbacks.failed), "the video could not be played");
  if (!play(std::move(callbacks.impression), std::move(callbacks.rewarded), std::move(callbacks.closed)))
    failLater(std::move(callbacks.failed), "another video is on the screen");
}

// ---- the second network

void LocalAdNetworks::toListener(const std::function<void(SecondAdListener&)>& call) {
  // The listener is looked up at delivery, so a replacement made during the delay receives the
  // event, and an expired listener is skipped.
  if (auto l = listener_.lock()) call(*l);
}

void LocalAdNetworks::configure(const std::string& appId) {
  logInfo("ads", "second network configured for " + appId);
}

void LocalAdNetworks::prepareRewarded(const std::string& placementId) {
  if (behaviour_.outcome == LocalAdBehaviour::Outcome::Silent) return;
  later(behaviour_.fillSeconds, [this, placementId] {
    if (!behaviour_.fill) return toListener([](SecondAdListener& l) { l.onError("no fill"); });
    loaded_.insert(placementId);
    toListener([&](SecondAdListener& l) { l.onRewardedLoaded(placementId); });
  });
}

void LocalAdNetworks::show(const std::string& placementId) {
  auto error = [this](std::string message) {
    later(kFailAfterSeconds,
          [this, message] { toListener([&](SecondAdListener& l) { l.onError(message); }); });
  };
  if (!loaded_.erase(placementId)) return error("placement " + placementId + " is not loaded");
  if (behaviour_.outcome == LocalAdBehaviour::Outcome::Fail) return error("the video could not be played");
  // This network has no impression or reward callback; the reward travels as the flag in
  // onRewardedClosed, true only for a completed view.
  if (!play(nullptr, nullptr, [this, placementId](ViewCompletion how) {
        toListener(
            [&](SecondAdListener& l) { l.onRewardedClosed(placementId, how == ViewCompletion::Completed); });
      }))
    error("another video is on the screen");
}

}  // namespace vandrel::platform
