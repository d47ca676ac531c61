/*
 * Redraws the video overlay on every update from what the ad service reports as on the screen,
 * keeping no playback state of its own. The video's elapsed time picks the reward card or the
 * clip, and also places the ball, the progress bar and the countdown. The reward's name comes from
 * the AdAdmin on the same object. The close control only asks the ad service to close; the overlay
 * hides on an update that finds no video.
 */
#include "game/ads/ad_video_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/ads/ad_admin.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
// Called on every update, so an object already in the wanted state is left alone.
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get(); obj && obj->activeSelf() != on) obj->setActive(on);
}
}  // namespace

std::string videoRewardName(const std::string& kind) {
  if (kind == "BallNew") return "۱۰ توپ";
  if (kind == "StartBall") return "توپ برای شروع دوباره";
  if (kind == "firstTry" || kind == "Bonus") return "یک شوت دیگر";
  if (kind == "TourReward") return "جایزه‌ی دو برابر مسابقه";
  if (kind == "TourStart") return "ورود به مسابقه";
  // Also the answer for "", which the router gives while no request is running.
  return "جایزه‌ی ویدیو";
}

void AdVideoView::onUpdate() {
  platform::AdNetworks* ads = world().services().ads.get();
  const platform::VideoOnScreen* video = ads ? ads->onScreen() : nullptr;
  setShown(screen, video != nullptr);
  if (!video) return;
  bool intro = video->elapsed < video->intro;
  std::string reward = "جایزه: ";
  if (AdAdmin* router = object().get<AdAdmin>()) reward += videoRewardName(router->pendingKind());
  rewardText.with([&](engine::ui::TextLabel& l) { l.text = reward; });
  clipRewardText.with([&](engine::ui::TextLabel& l) { l.text = reward; });
  setShown(rewardCard, intro);
  setShown(clip, !intro);
  // The ball rolls from the right edge to the goal on the left, bouncing, once per clip.
  double clipLength = std::max(0.1, video->length - video->intro);
  // With a length of 15 and an intro of 5, an elapsed 10 gives t = 0.5 and the ball at x = 0.
  // During the intro the value is negative and clamps to 0.
  double t = std::clamp((video->elapsed - video->intro) / clipLength, 0.0, 1.0);
  clipBall.with([&](engine::ui::RectTransform& r) {
    r.anchoredPosition.x = static_cast<float>((0.5 - t) * (clipWidth - 80.0));
    r.anchoredPosition.y = static_cast<float>(std::abs(std::sin(t * 18.0)) * 120.0 - 60.0);
  });
  played.with([&](engine::ui::RectTransform& r) { r.sizeDelta.x = static_cast<float>(t * clipWidth); });
  // Rounded up, so 0.2 seconds left still reads 1.
  auto seconds = static_cast<long long>(std::ceil(video->left()));
  countdown.with([&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(seconds)); });
  setShown(closeBtn, video->closable());
}

void AdVideoView::Close() {
  if (platform::AdNetworks* ads = world().services().ads.get()) ads->closeVideo();
}

}  // namespace vandrel::game
