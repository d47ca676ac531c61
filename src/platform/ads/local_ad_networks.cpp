/*
 * Simulates both networks on one clock: their methods queue closures in due_, and advance moves
 * now_, plays the video on and then runs the closures that have come due. The two networks share
 * that queue, the behaviour and a single video slot, so a video from one makes a show on the other
 * fail. A rewarded ad has to be issued or loaded before its show, and the show spends it even when
 * it fails. A native ad stays valid until it is destroyed.
 */
#include "platform/ads/local_ad_networks.hpp"

#include <algorithm>
#include <array>

#include "base/log.hpp"

namespace vandrel::platform {

// Only the exact text "yes" turns a fill on. An outcome other than the three tested here leaves
// the default, a completed video.
LocalAdBehaviour LocalAdBehaviour::fromSettings(const base::Settings& settings) {
  LocalAdBehaviour b;
  b.fill = settings.text("ads.local.fill") == "yes";
  b.nativeFill = settings.text("ads.local.native_fill") == "yes";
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
    // The first frame sends the impression and leaves elapsed at 0, so time from before the video
    // appeared does not count towards it.
    if (!v.started) {
      v.started = true;
      if (impression_) impression_();
    } else {
      v.screen.elapsed += std::max(0.0, realSeconds);
    }
    // Skip is tested first, so it wins even when one long step passes the end: with a 15 second
    // clip the video closes as skipped from 6 seconds on.
    if (video_ && behaviour_.outcome == LocalAdBehaviour::Outcome::Skip && video_->screen.closable())
      end(ViewCompletion::Skipped);
    else if (video_ && video_->screen.elapsed >= video_->screen.length)
      end(ViewCompletion::Completed);
  }
  // Calls due now, in the order they were scheduled; a call may schedule more for later frames.
  std::vector<Due> ready;
  // Due calls leave due_ before any of them runs, because a call may use later(), and growing the
  // vector during a walk over it would invalidate the iterators.
  auto split = std::stable_partition(due_.begin(), due_.end(), [this](const Due& d) { return d.at > now_; });
  std::move(split, due_.end(), std::back_inserter(ready));
  due_.erase(split, due_.end());
  // Order of scheduling beats due time: after a 2 second step, a call queued first with delay 1.5
  // runs before one queued second with delay 0.5.
  std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (Due& d : ready) d.call();
}

bool LocalAdNetworks::play(std::function<void()> impression, std::function<void()> rewarded,
                           std::function<void(ViewCompletion)> closed) {
  if (video_) return false;
  Playing v;
  v.screen.intro = kIntroSeconds;
  v.screen.length = kIntroSeconds + behaviour_.playSeconds;
  // A 15 second clip gives length 16 and closableAfter 6; a 3 second clip gives 4 for both, so it
  // cannot be closed early.
  v.screen.closableAfter = kIntroSeconds + std::min(kSkipAfterSeconds, behaviour_.playSeconds);
  v.rewarded = std::move(rewarded);
  v.closed = std::move(closed);
  impression_ = std::move(impression);
  video_ = std::move(v);
  return true;
}

void LocalAdNetworks::end(ViewCompletion how) {
  if (!video_) return;
  // The slot is emptied before the callbacks run, so onScreen is already nullptr for them and
  // `closed` can start the next video.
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
    // Recorded before the answer goes out, since the answer may show the ad at once. The counter
    // is shared with native ads, so ids can run local-1, native-2.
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
  // The erase both checks and spends the id: an unknown or already shown one gives 0. Failures go
  // through later(), so `failed` never runs inside this call.
  if (!issued_.erase(adId)) return failLater(std::move(callbacks.failed), "no ad with the id " + adId);
  if (behaviour_.outcome == LocalAdBehaviour::Outcome::Fail)
    return failLater(std::move(callbacks.failed), "the video could not be played");
  // Only the other callbacks are moved into play, so `failed` is still intact when it refuses.
  if (!play(std::move(callbacks.impression), std::move(callbacks.rewarded), std::move(callbacks.closed)))
    failLater(std::move(callbacks.failed), "another video is on the screen");
}

// ---- the first network's native ads

namespace {

NativeAdPicture drawn(int width, int height, auto colourAt) {
  NativeAdPicture p{width, height, {}};
  p.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto c = colourAt(x, y);
      p.rgba.insert(p.rgba.end(), {c[0], c[1], c[2], c[3]});
    }
  return p;
}

}  // namespace

NativeAdPicture LocalAdNetworks::nativeIcon() {
  // A white disc on green: something a player reads as an app icon.
  constexpr int kSide = 64;
  return drawn(kSide, kSide, [](int x, int y) {
    int dx = x - kSide / 2, dy = y - kSide / 2;
    // Integer division makes the radius 21, so the disc test compares with 441.
    bool disc = dx * dx + dy * dy < (kSide / 3) * (kSide / 3);
    return disc ? std::array<std::uint8_t, 4>{245, 245, 240, 255}
                : std::array<std::uint8_t, 4>{30, 140, 70, 255};
  });
}

NativeAdPicture LocalAdNetworks::nativeBanner() {
  // A blue to purple sweep with a light band, wide as the networks' banners are.
  constexpr int kWidth = 320, kHeight = 100;
  return drawn(kWidth, kHeight, [](int x, int y) {
    // Red runs from 40 at the left edge to 159 at x = 319, which fits a byte.
    auto r = static_cast<std::uint8_t>(40 + 120 * x / kWidth);
    bool band = y > kHeight * 2 / 5 && y < kHeight * 3 / 5;
    return band ? std::array<std::uint8_t, 4>{230, 230, 250, 255}
                : std::array<std::uint8_t, 4>{r, 60, 190, 255};
  });
}

void LocalAdNetworks::requestNative(const std::string& zoneId, RequestAnswer answer) {
  later(behaviour_.fillSeconds, [this, zoneId, answer = std::move(answer)] {
    if (!behaviour_.nativeFill) return answer(fail("no native ad for zone " + zoneId));
    std::string id = "native-" + std::to_string(nextAdId_++);
    nativeIssued_.insert(id);
    answer(id);
  });
}

void LocalAdNetworks::showNative(const std::string& adId, std::weak_ptr<NativeAdView> view,
                                 NativeShowCallbacks callbacks) {
  // The id is looked up but not erased, so an ad can be shown again until destroyNative.
  if (!nativeIssued_.count(adId)) {
    later(kFailAfterSeconds, [failed = std::move(callbacks.failed), adId] {
      if (failed) failed("no native ad with the id " + adId);
    });
    return;
  }
  // Drawn at the next frame, as a phone's network lays its view out before the impression.
  later(0.0, [this, adId, view = std::move(view), callbacks = std::move(callbacks)] {
    if (!nativeIssued_.count(adId)) return;  // destroyed meanwhile: nothing more for it
    auto target = view.lock();
    if (!target) {
      if (callbacks.failed) callbacks.failed("the view for native ad " + adId + " is gone");
      return;
    }
    target->setIcon(nativeIcon());
    target->setBanner(nativeBanner());
    target->setTitle(std::string(kNativeTitle));
    target->setDescription(std::string(kNativeDescription));
    target->setButton(std::string(kNativeButton));
    // Stored before the impression, so a destroyNative made inside that callback also removes the
    // click handler.
    nativeClicked_[adId] = callbacks.clicked;
    if (callbacks.impression) callbacks.impression();
  });
}

void LocalAdNetworks::destroyNative(const std::string& adId) {
  nativeIssued_.erase(adId);
  nativeClicked_.erase(adId);
}

void LocalAdNetworks::pressNative(const std::string& adId) {
  // The handler is looked up when the press is delivered, so a press on an ad destroyed in the
  // meantime does nothing.
  later(0.0, [this, adId] {
    auto it = nativeClicked_.find(adId);
    if (it != nativeClicked_.end() && it->second) it->second();
  });
}

// ---- the second network

void LocalAdNetworks::toListener(const std::function<void(SecondAdListener&)>& call) {
  // The listener is read at delivery, so one set after the request still gets the answer; the lock
  // keeps it alive during the call.
  if (auto l = listener_.lock()) call(*l);
}

void LocalAdNetworks::configure(const std::string& appId) {
  base::logInfo("ads", "second network configured for " + appId);
}

void LocalAdNetworks::prepareRewarded(const std::string& placementId) {
  if (behaviour_.outcome == LocalAdBehaviour::Outcome::Silent) return;
  later(behaviour_.fillSeconds, [this, placementId] {
    if (!behaviour_.fill) return toListener([](SecondAdListener& l) { l.onError("no fill"); });
    // Marked first, so isLoaded is already true inside onRewardedLoaded.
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
  // This listener has no impression or reward call, so both are empty and the reward travels as
  // the flag of onRewardedClosed.
  if (!play(nullptr, nullptr, [this, placementId](ViewCompletion how) {
        toListener(
            [&](SecondAdListener& l) { l.onRewardedClosed(placementId, how == ViewCompletion::Completed); });
      }))
    error("another video is on the screen");
}

}  // namespace vandrel::platform
