#pragma once
// The ad networks on this machine, behaving as real ones do: a request answers after the fill
// delay with an ad id or a no-fill failure, and showing plays a video (the game draws it) that ends
// completed, skipped or failed, with the callbacks in the networks' order (impression, rewarded
// for a completed view only, closed). "silent" never answers a request. The behaviour comes from
// the settings ads.local.*; time is whatever `advance` is given, so the headless runner plays the
// videos in simulated time. A native request answers after the same fill delay (ads.local.native_fill
// says whether it fills) with a made-up advert: pictures drawn here, texts of its own.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/settings.hpp"
#include "platform/ads/ad_networks.hpp"

namespace vandrel::platform {

struct LocalAdBehaviour {
  enum class Outcome { Complete, Skip, Fail, Silent };
  bool fill = true;
  bool nativeFill = true;
  Outcome outcome = Outcome::Complete;
  double fillSeconds = 1.5;
  double playSeconds = 15.0;

  static LocalAdBehaviour fromSettings(const base::Settings& settings);
};

class LocalAdNetworks final : public AdNetworks, private FirstAdNetwork, private SecondAdNetwork {
 public:
  static constexpr double kIntroSeconds = 1.0;      // the reward card before the clip
  static constexpr double kSkipAfterSeconds = 5.0;  // of the clip, before the close control shows
  static constexpr double kFailAfterSeconds = 0.5;

  explicit LocalAdNetworks(LocalAdBehaviour behaviour) : behaviour_(behaviour) {}

  FirstAdNetwork& first() override { return *this; }
  SecondAdNetwork& second() override { return *this; }
  void advance(double realSeconds) override;
  const VideoOnScreen* onScreen() const override { return video_ ? &video_->screen : nullptr; }
  void closeVideo() override;
  void pressNative(const std::string& adId) override;

  // The made-up advert every filled native request shows.
  static constexpr std::string_view kNativeTitle = "Local advert";
  static constexpr std::string_view kNativeDescription = "A made-up advert of this machine's ad network";
  static constexpr std::string_view kNativeButton = "Install";
  static NativeAdPicture nativeIcon();
  static NativeAdPicture nativeBanner();

 private:
  struct Playing {
    VideoOnScreen screen;
    bool started = false;  // the impression went out
    std::function<void()> rewarded;
    std::function<void(ViewCompletion)> closed;
  };

  // FirstAdNetwork
  void requestRewarded(const std::string& zoneId, RequestAnswer answer) override;
  void showRewarded(const std::string& adId, RewardedShowCallbacks callbacks) override;
  void requestNative(const std::string& zoneId, RequestAnswer answer) override;
  void showNative(const std::string& adId, std::weak_ptr<NativeAdView> view,
                  NativeShowCallbacks callbacks) override;
  void destroyNative(const std::string& adId) override;
  // SecondAdNetwork
  void configure(const std::string& appId) override;
  void prepareRewarded(const std::string& placementId) override;
  void setListener(std::weak_ptr<SecondAdListener> listener) override { listener_ = std::move(listener); }
  bool isLoaded(const std::string& placementId) const override { return loaded_.count(placementId) > 0; }
  void show(const std::string& placementId) override;

  void later(double delay, std::function<void()> call);
  // Starts the video; false (and nothing on screen) while another one plays.
  bool play(std::function<void()> impression, std::function<void()> rewarded,
            std::function<void(ViewCompletion)> closed);
  void end(ViewCompletion how);
  void toListener(const std::function<void(SecondAdListener&)>& call);

  LocalAdBehaviour behaviour_;
  double now_ = 0.0;
  struct Due {
    double at;
    std::uint64_t order;
    std::function<void()> call;
  };
  std::vector<Due> due_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextAdId_ = 1;
  std::set<std::string> issued_;                                // ad ids answered and not yet shown
  std::set<std::string> nativeIssued_;                          // native ads not yet destroyed
  std::map<std::string, std::function<void()>> nativeClicked_;  // native ads on a view
  std::set<std::string> loaded_;                                // second-network placements ready to show
  std::weak_ptr<SecondAdListener> listener_;
  std::optional<Playing> video_;
  std::function<void()> impression_;
};

}  // namespace vandrel::platform
