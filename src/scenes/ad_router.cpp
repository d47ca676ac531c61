/*
 * Builds, on first request, the persistent object tagged "Ad" that carries the ad router, the
 * network handlers and the screen a video plays on. ensureAdRouter returns the tagged object when
 * the world already has one; otherwise it assembles a detached object, copies the ad settings into
 * its components and has buildVideoScreen lay out the canvas beneath it. buildVideoScreen gives
 * the AdVideoView pointers to the pieces it works with and leaves the whole screen inactive. The
 * finished object is then adopted by the world and marked persistent.
 */
#include "scenes/ad_router.hpp"

#include <string>

#include "base/settings.hpp"
#include "base/settings_schema.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/ads/ad_video_view.hpp"
#include "game/ads/video_ad_handlers.hpp"
#include "platform/services.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

namespace kit = ui_kit;
using engine::Object;

namespace {

// The video's screen: a dark frame, the reward card, the clip (a pitch with a goal and a bouncing
// ball), the seconds left and the close control.
void buildVideoScreen(Object& root, game::AdVideoView& view) {
  Object& layer = root.addChild("AdVideoCanvas");
  layer.add<engine::ui::Canvas>().sortOrder = kAdVideoSortOrder;
  layer.add<engine::ui::RectTransform>().stretch();
  Object& back = kit::box(layer, "AdVideoBack", {0.5f, 0.5f}, {720.0f, 1280.0f}, {0.0f, 0.0f},
                          {0.01f, 0.01f, 0.02f, 1.0f});
  (void)back;

  Object& card =
      kit::box(layer, "AdRewardCard", {0.5f, 0.5f}, {600.0f, 360.0f}, {0.0f, 0.0f}, kit::colours::kCard);
  kit::label(card, "AdRewardTitle", "ویدیوی جایزه", 40.0f, {0.5f, 0.5f}, {560.0f, 80.0f}, {0.0f, 90.0f},
             kit::colours::kNote);
  view.rewardText = &kit::label(card, "AdRewardText", "", 44.0f, {0.5f, 0.5f}, {560.0f, 120.0f},
                                {0.0f, -30.0f}, kit::colours::kGold);
  view.rewardCard = &card;

  // One constant sizes the pitch and the progress track and is also handed to the view, so the
  // three stay in step when it changes.
  constexpr float kClipWidth = 640.0f;
  // The parts of the clip hang under one stretched object, so switching it off hides pitch, ball,
  // track and note together and leaves the reward card and the countdown alone.
  Object& clip = layer.addChild("AdClip");
  clip.add<engine::ui::RectTransform>().stretch();
  view.clipRewardText = &kit::label(clip, "AdClipReward", "", 40.0f, {0.5f, 0.5f}, {620.0f, 70.0f},
                                    {0.0f, 330.0f}, kit::colours::kGold);
  Object& pitch =
      kit::box(clip, "AdClipPitch", {0.5f, 0.5f}, {kClipWidth, 420.0f}, {0.0f, 40.0f}, kit::colours::kPitch);
  kit::box(pitch, "AdClipLine", {0.5f, 0.5f}, {6.0f, 420.0f}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
  kit::box(pitch, "AdClipGoal", {0.0f, 0.5f}, {18.0f, 200.0f}, {9.0f, -40.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  kit::label(pitch, "AdClipTag", "آگهی", 28.0f, {1.0f, 1.0f}, {110.0f, 50.0f}, {-60.0f, -30.0f},
             {1.0f, 1.0f, 1.0f, 0.85f});
  Object& ball =
      kit::circle(pitch, "AdClipBall", {0.5f, 0.5f}, 64.0f, {0.0f, 0.0f}, {0.98f, 0.98f, 0.98f, 1.0f});
  view.clipBall = ball.get<engine::ui::RectTransform>();
  view.clipWidth = kClipWidth;
  // The share of the clip played, filling from the right as a Persian line reads.
  Object& track = kit::box(clip, "AdClipTrack", {0.5f, 0.5f}, {kClipWidth, 12.0f}, {0.0f, -185.0f},
                           {0.25f, 0.3f, 0.38f, 1.0f});
  Object& played =
      kit::box(track, "AdClipPlayed", {1.0f, 0.5f}, {0.0f, 12.0f}, {0.0f, 0.0f}, kit::colours::kGold);
  auto* playedRect = played.get<engine::ui::RectTransform>();
  // The box is anchored to the track's right edge with zero width. With the pivot on its own right
  // edge too, added width extends leftward: 320 of the 640 units covers the right half. A centred
  // pivot would push half of it out past the track.
  playedRect->pivot = {1.0f, 0.5f};
  view.played = playedRect;
  kit::label(clip, "AdClipNote", "تا پایان ویدیو بمان تا جایزه را بگیری", 32.0f, {0.5f, 0.5f},
             {640.0f, 70.0f}, {0.0f, -250.0f}, kit::colours::kNote);
  view.clip = &clip;
  clip.setActive(false);

  Object& pill = kit::box(layer, "AdCountdownPill", {1.0f, 1.0f}, {120.0f, 80.0f}, {-80.0f, -70.0f},
                          kit::colours::kCard);
  view.countdown = &kit::label(pill, "AdCountdown", "", 40.0f, {0.5f, 0.5f}, {110.0f, 70.0f});
  auto& close = kit::button(layer, "AdVideoCloseBtn", "بستن", {0.0f, 1.0f}, {150.0f, 80.0f}, {95.0f, -70.0f},
                            kit::colours::kButtonQuiet, kit::colours::kText);
  kit::bind(close, view, &game::AdVideoView::Close);
  // The view keeps the button's object rather than the button, since it is the object that is
  // switched on and off.
  view.closeBtn = &close.object();
  close.object().setActive(false);
  view.screen = &layer;
  layer.setActive(false);
}

}  // namespace

Object& ensureAdRouter(engine::World& world) {
  // The tag is what makes the object unique in a world. A later call returns here, before any
  // setting is read, so changed settings do not reach an existing router.
  if (Object* existing = world.findWithTag("Ad")) return *existing;
  const base::Settings& settings = *world.services().settings;

  auto root = world.createDetached("AdAdmin");
  root->setTag("Ad");
  auto& router = root->add<game::AdAdmin>();
  router.Agency = settings.list("ads.agency");
  router.RequestTimeout = settings.number("ads.request_timeout_seconds");

  auto& primary = root->add<game::PrimaryVideoAdHandler>();
  primary.networkName = settings.text("ads.first.name");
  // Each kind is both the map key and the last part of the setting's name, so a kind added to the
  // schema's list needs a matching "ads.first.zone." entry. The other two handlers are filled the
  // same way.
  for (std::string_view kind : base::firstNetworkZoneKinds())
    primary.zones[std::string(kind)] = settings.text("ads.first.zone." + std::string(kind));

  auto& secondary = root->add<game::SecondaryVideoAdHandler>();
  secondary.appId = settings.text("ads.second.app_id");
  for (std::string_view kind : base::secondNetworkPlacementKinds())
    secondary.placements[std::string(kind)] = settings.text("ads.second.placement." + std::string(kind));

  auto& fallback = root->add<game::FallbackVideoAdHandler>();
  fallback.gameIdAndroid = settings.text("ads.fallback.game_id_android");
  fallback.gameIdIos = settings.text("ads.fallback.game_id_ios");
  for (std::string_view kind : base::fallbackNetworkPlacementKinds())
    fallback.placements[std::string(kind)] = settings.text("ads.fallback.placement." + std::string(kind));

  root->add<game::AnalyticsActivator>().apiKey = settings.text("revenue.api_key");
  buildVideoScreen(*root, root->add<game::AdVideoView>());

  // Adopting moves the pointer out of root, so from here on the object is reached through made.
  Object& made = world.adopt(std::move(root));
  world.markPersistent(made);
  return made;
}

}  // namespace vandrel::scenes
