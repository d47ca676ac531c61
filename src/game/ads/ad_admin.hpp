#pragma once
// The rewarded-video router on the persistent object tagged "Ad". A requester writes the reward
// kind into `PlacementName` and calls `ShowAdBtn()` (or calls `showVideo(kind)`); the router asks
// the first network through `PrimaryVideoAdHandler`, keeps the current scene's loading and
// no-internet panels, and on a completed view calls that kind's completion (looked up at that
// moment, video_rewards.cpp) and sends one revenue event.
//
// Each request carries its own kind and number: a later request replaces an earlier one, an
// answer for a request that is no longer current is dropped, and a request pays at most once.
// A request that has not reached the screen within `RequestTimeout` seconds ends as a failure, and
// every failure hides the loading panel.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/play/play_links.hpp"

namespace vandrel::game {

// What the player reads (a toast) when a video request ends without a video.
inline constexpr const char* kNoVideoMessage = "الان ویدیویی نیست؛ بعداً امتحان کن.";
inline constexpr const char* kNoAnswerMessage = "جوابی نرسید؛ دوباره امتحان کن.";

class AdAdmin : public engine::Component, public RewardedVideoLink {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  // ---- fields, in declaration order
  std::vector<std::string> Agency;
  std::string PlacementName;
  bool onece = false;
  ObjectRef NoInternet, LoadingPanel, QuarnelAd;
  int AgencyNum = 0;
  double RequestTimeout = 30.0;

  // The request now running: its kind is fixed when it starts.
  struct Request {
    std::uint64_t id = 0;
    std::string kind;
    double waited = 0.0;    // real seconds without reaching the screen
    bool onScreen = false;  // the network showed the video: no time-out from here
  };

  void onCreate() override;
  void onUpdate() override;

  void ShowAdBtn();
  void SetAgencyAndShow();
  void ShowNextAgency();
  // The completion of the current request (the house ad's close uses it).
  void SetResult();
  void LogAdRevenue(const std::string& adType, const std::string& adNetwork, std::int64_t revenueAmount);

  // RewardedVideoLink
  void showVideo(std::string_view rewardKind) override;

  // ---- what the network handlers report, for the request they were given
  bool isCurrent(std::uint64_t requestId) const { return request_ && request_->id == requestId; }
  void completed(std::uint64_t requestId);
  void failed(std::uint64_t requestId);
  void nextAgency(std::uint64_t requestId);
  void reachedScreen(std::uint64_t requestId);

  const std::optional<Request>& request() const { return request_; }
  // The kind of the video on the screen or coming, or "".
  std::string pendingKind() const { return request_ ? request_->kind : std::string(); }

 private:
  void hideLoading();
  // Ends the request and hides the loading panel; with a message, the player reads why.
  void abandon(const char* why, const char* message = nullptr);

  std::optional<Request> request_;
  std::uint64_t nextRequestId_ = 1;
};

// Calls the completion of `kind` on its target as the scene has it now; false when the kind has
// none or its target is not in the scene.
bool grantVideoReward(engine::World& world, const std::string& kind);

}  // namespace vandrel::game
