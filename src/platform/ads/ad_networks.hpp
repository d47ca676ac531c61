#pragma once
// The rewarded-video ad networks as the game sees them. The first network answers a request for a
// zone with an ad id (or a failure) and shows that ad with five callbacks; the second prepares a
// placement, tells one listener what happened and shows a placement once it is loaded. Every
// callback comes from `advance`, which the game calls once a frame on its main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace vandrel::platform {

enum class ViewCompletion { Completed, Skipped, Undetermined };

struct RewardedShowCallbacks {
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void(ViewCompletion)> closed;
  std::function<void(const std::string& message)> failed;
  std::function<void()> rewarded;  // only for a completed view, before `closed`
};

// A picture a network hands over for a native ad: RGBA8 pixels, rows top to bottom.
struct NativeAdPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The view a native ad is shown into, as the game's banner slot builds it: an icon, a banner, a
// title, a description and a call-to-action button. The network fills its parts; the game draws
// them.
class NativeAdView {
 public:
  virtual ~NativeAdView() = default;
  virtual void setIcon(const NativeAdPicture& picture) = 0;
  virtual void setBanner(const NativeAdPicture& picture) = 0;
  virtual void setTitle(const std::string& text) = 0;
  virtual void setDescription(const std::string& text) = 0;
  virtual void setButton(const std::string& label) = 0;
};

struct NativeShowCallbacks {
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void(const std::string& message)> failed;
};

class FirstAdNetwork {
 public:
  virtual ~FirstAdNetwork() = default;
  // The ad id, or the network's message.
  using RequestAnswer = std::function<void(Result<std::string>)>;
  virtual void requestRewarded(const std::string& zoneId, RequestAnswer answer) = 0;
  virtual void showRewarded(const std::string& adId, RewardedShowCallbacks callbacks) = 0;

  // Native ads: a request for a zone answers with an ad id or the network's message; showing an
  // ad fills the view (held weakly: a view that is gone is never touched and the show fails);
  // destroying it ends its callbacks, and its id is spent.
  virtual void requestNative(const std::string& zoneId, RequestAnswer answer) = 0;
  virtual void showNative(const std::string& adId, std::weak_ptr<NativeAdView> view,
                          NativeShowCallbacks callbacks) = 0;
  virtual void destroyNative(const std::string& adId) = 0;
};

class SecondAdListener {
 public:
  virtual ~SecondAdListener() = default;
  virtual void onError(const std::string& message) = 0;
  virtual void onRewardedLoaded(const std::string& placementId) = 0;
  virtual void onRewardedClosed(const std::string& placementId, bool rewarded) = 0;
};

class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;
  virtual void configure(const std::string& appId) = 0;
  virtual void prepareRewarded(const std::string& placementId) = 0;
  // The network keeps one listener: a new one replaces the last. It is held weakly, so a listener
  // that is gone is never called.
  virtual void setListener(std::weak_ptr<SecondAdListener> listener) = 0;
  virtual bool isLoaded(const std::string& placementId) const = 0;
  virtual void show(const std::string& placementId) = 0;
};

// A video now on the screen, for the game's renderer to draw: first the reward card, then the
// clip; the close control shows from `closableAfter`.
struct VideoOnScreen {
  double elapsed = 0.0;
  double intro = 0.0;          // seconds of the reward card before the clip
  double length = 0.0;         // intro and clip together
  double closableAfter = 0.0;  // seconds from the start
  bool closable() const { return elapsed >= closableAfter; }
  double left() const { return length > elapsed ? length - elapsed : 0.0; }
};

class AdNetworks {
 public:
  virtual ~AdNetworks() = default;
  virtual FirstAdNetwork& first() = 0;
  virtual SecondAdNetwork& second() = 0;
  // Delivers what is due after `realSeconds` more of real time and plays the video on.
  virtual void advance(double realSeconds) = 0;
  // The video on the screen, or nullptr.
  virtual const VideoOnScreen* onScreen() const = 0;
  // The player's close control (shown once the video is closable): before its end, a skip.
  virtual void closeVideo() = 0;
  // The player's tap on the button of a native ad the game drew (a phone's network sees the tap
  // itself); the network answers with the ad's clicked callback.
  virtual void pressNative(const std::string& adId) = 0;
};

}  // namespace vandrel::platform
