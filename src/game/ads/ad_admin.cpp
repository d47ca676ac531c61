/*
 * Runs one rewarded-video request at a time, from the button press to the reward or a message to
 * the player. ShowAdBtn opens the request and SetAgencyAndShow hands its id and kind to the
 * network handler. Outcomes come back with that id, and isCurrent is asked before they act, so
 * late answers to a replaced request change nothing. A request ends in completed or abandon, which
 * both clear it, reset AgencyNum and hide the loading panel.
 */
#include "game/ads/ad_admin.hpp"

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/ads/ad_links.hpp"
#include "game/ads/video_ad_handlers.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
// One view is thus reported as 0.0015 dollars.
constexpr std::int64_t kRevenuePerView = 1500;  // millionths of a US dollar
}  // namespace

void AdAdmin::onCreate() {}

void AdAdmin::onUpdate() {
  const double dt = world().time().unscaledDeltaTime;
  if (platform::AdNetworks* ads = world().services().ads.get()) ads->advance(dt);
  // Time counts only until the video is on screen, so a long video is not abandoned while it
  // plays.
  if (request_ && !request_->onScreen) {
    request_->waited += dt;
    if (request_->waited >= RequestTimeout) abandon("no answer from the network in time", kNoAnswerMessage);
  }
}

void AdAdmin::showVideo(std::string_view rewardKind) {
  PlacementName = std::string(rewardKind);
  ShowAdBtn();
}

void AdAdmin::ShowAdBtn() {
  // Allows one revenue report for this press; LogAdRevenue sets it again.
  onece = false;
  if (!world().services().reachability->isReachable()) {
    setShown(NoInternet, true);
    if (engine::Object* card = NoInternet.get())
      if (auto* m = card->get<NoInternetCard>()) m->set_error_noinertnet();
    return;
  }
  if (request_) base::logInfo("ads", "a new video request replaces the one for " + request_->kind);
  // A new id on each press is what makes answers to the previous request recognisable as stale.
  request_ = Request{nextRequestId_++, PlacementName};
  setShown(LoadingPanel, true);
  AgencyNum = 0;
  SetAgencyAndShow();
}

void AdAdmin::SetAgencyAndShow() {
  if (!request_) return;
  // Every attempt goes to the first network, whatever the agency list names at AgencyNum.
  if (auto* primary = object().get<PrimaryVideoAdHandler>())
    primary->SetUnitCode(request_->id, request_->kind);
  else
    abandon("no first network on the router", kNoVideoMessage);
}

void AdAdmin::ShowNextAgency() {
  if (request_) nextAgency(request_->id);
}

void AdAdmin::nextAgency(std::uint64_t requestId) {
  if (!isCurrent(requestId)) return;
  ++AgencyNum;
  // With 3 agencies, attempts run at AgencyNum 0, 1 and 2; the third failure abandons the request.
  if (AgencyNum < static_cast<int>(Agency.size())) return SetAgencyAndShow();
  AgencyNum = 0;
  abandon("no network had a video", kNoVideoMessage);
}

void AdAdmin::reachedScreen(std::uint64_t requestId) {
  if (isCurrent(requestId)) request_->onScreen = true;
}

void AdAdmin::failed(std::uint64_t requestId) {
  if (!isCurrent(requestId)) return;
  // Before the screen it is a request that found no video (no fill); after, the viewer saw why.
  if (request_->onScreen)
    abandon("the video ended without a reward");
  else
    abandon("no video for the request", kNoVideoMessage);
}

void AdAdmin::SetResult() {
  if (request_) completed(request_->id);
}

void AdAdmin::completed(std::uint64_t requestId) {
  if (!isCurrent(requestId)) {
    base::logInfo("ads", "a completion for a request already ended is ignored");
    return;
  }
  // The kind is taken out and the request cleared before the reward is granted, so a second
  // completion finds nothing to pay for.
  std::string kind = std::move(request_->kind);
  request_.reset();
  hideLoading();
  setShown(NoInternet, false);
  std::string network =
      AgencyNum >= 0 && AgencyNum < static_cast<int>(Agency.size()) ? Agency[AgencyNum] : "";
  LogAdRevenue("VideoReward", network, kRevenuePerView);
  AgencyNum = 0;
  if (!grantVideoReward(world(), kind))
    base::logInfo("ads", "no reward in this scene for the video kind \"" + kind + "\"");
}

void AdAdmin::LogAdRevenue(const std::string& adType, const std::string& adNetwork,
                           std::int64_t revenueAmount) {
  if (onece) return;
  onece = true;
  world().services().revenueAnalytics->reportAdRevenue(revenueAmount, "USD",
                                                       {{"ad_type", adType}, {"ad_network", adNetwork}});
  base::logInfo("ads", "Ad revenue event sent!");
}

void AdAdmin::hideLoading() {
  setShown(LoadingPanel, false);
}

void AdAdmin::abandon(const char* why, const char* message) {
  // Noted before the reset, because the toast below depends on it; a null message ends the request
  // without a toast.
  const bool pending = request_.has_value();
  if (pending) base::logInfo("ads", "video for " + request_->kind + " abandoned: " + why);
  request_.reset();
  AgencyNum = 0;
  hideLoading();
  // The loading panel goes either way; a player who waited for a video is told none is coming.
  if (pending && message) world().services().device->showToast(message);
}

}  // namespace vandrel::game
