#include "scenes/play_captions.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "game/play/season_progress_bar.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;

namespace {

// The captions' centres in canvas units from the bottom (y grows upward), each card clear of the
// next. The HUD's top bar covers the top 150 units (the season scene's play-time pill sits in it). From the
// top down: the season progress, the wheel-glass reward, the goal in the middle, the medal and the season end
// below it, and the final-kick hint at the bottom, below the ball, which the play camera keeps a fifth of the
// height up.
constexpr float kCanvasHeight = 1280.0f;
constexpr glm::vec2 kProgressSize{560.0f, 112.0f};
constexpr float kProgressY = 960.0f;   // 904 to 1016
constexpr float kRewardY = 850.0f;     // 800 to 900
constexpr float kGoalY = 700.0f;       // 620 to 780
constexpr float kMedalY = 550.0f;      // 500 to 600
constexpr float kEndSeasonY = 415.0f;  // 350 to 480
constexpr float kHintY = 110.0f;       // 50 to 170

constexpr glm::vec2 at(float y) {
  return {0.5f, y / kCanvasHeight};
}

constexpr float kTrackWidth = 480.0f;
constexpr float kTrackHeight = 30.0f;
constexpr glm::vec4 kTrack{0.22f, 0.28f, 0.38f, 1.0f};

Object& progressBar(Object& canvas) {
  Object& card =
      ui_kit::captionCard(canvas, "SeasonProgressUI", "پیشرفت فصل", at(kProgressY), kProgressSize, 40.0f);
  card.findChild("SeasonProgressUIText")
      ->get<ui::RectTransform>()
      ->place({0.5f, 1.0f}, {520.0f, 56.0f}, {0.0f, -6.0f});

  Object& track = ui_kit::box(card, "SeasonProgressTrack", {0.5f, 0.0f}, {kTrackWidth, kTrackHeight},
                              {0.0f, 18.0f}, kTrack);
  track.get<ui::Image>()->cornerRadius = kTrackHeight / 2.0f;
  Object& fill = ui_kit::box(track, "SeasonProgressFill", {1.0f, 0.5f}, {0.0f, kTrackHeight}, {0.0f, 0.0f},
                             colours::kGold);
  fill.get<ui::Image>()->cornerRadius = kTrackHeight / 2.0f;
  // Gaps between the ten maps, drawn over the fill so that each map passed reads as one step.
  for (int i = 1; i < game::SeasonProgressBar::kMapsPerSeason; ++i)
    ui_kit::box(track, "SeasonProgressGap", {1.0f, 0.5f}, {4.0f, kTrackHeight},
                {-kTrackWidth * static_cast<float>(i) / game::SeasonProgressBar::kMapsPerSeason + 2.0f, 0.0f},
                colours::kCard);
  Object& marker = ui_kit::circle(track, "SeasonProgressMarker", {1.0f, 0.5f}, kTrackHeight + 6.0f,
                                  {0.0f, 0.0f}, colours::kText);
  marker.get<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  marker.setActive(false);
  for (Object* o : {&track, &fill})
    if (auto* image = o->get<ui::Image>()) image->raycastTarget = false;
  for (std::size_t i = 0; i < track.childCount(); ++i)
    if (auto* image = track.child(i)->get<ui::Image>()) image->raycastTarget = false;

  auto& bar = card.add<game::SeasonProgressBar>();
  bar.fill = fill.get<ui::RectTransform>();
  bar.marker = &marker;
  bar.trackWidth = kTrackWidth;
  return card;
}

}  // namespace

void buildPlayCaptions(Object& canvas, game::FootBallHandler& ball) {
  ball.ShootUI =
      &ui_kit::captionCard(canvas, "ShootUI", "شوت کن!", at(kHintY), {340.0f, 120.0f}, 68.0f, colours::kText);
  ball.GoalUI = &ui_kit::captionCard(canvas, "GoalUI", "گل!", at(kGoalY), {360.0f, 160.0f}, 100.0f);
  // Where the goal would be: the two never show together.
  ball.LostBallUI =
      &ui_kit::captionCard(canvas, "LostBallUI", "", at(kGoalY), {560.0f, 120.0f}, 48.0f, colours::kWarning);
  ball.ShootMedalUI =
      &ui_kit::captionCard(canvas, "ShootMedalUI", "", at(kMedalY), {520.0f, 100.0f}, 50.0f, colours::kText);
  ball.EndSeasonUI =
      &ui_kit::captionCard(canvas, "EndSeasonUI", "پایان فصل", at(kEndSeasonY), {480.0f, 130.0f}, 76.0f);
  ball.SeasonProgressUI = &progressBar(canvas);

  Object& reward =
      ui_kit::box(canvas, "RewardBallUi", at(kRewardY), {320.0f, 100.0f}, {0.0f, 0.0f}, colours::kPanel);
  reward.get<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  reward.get<ui::Image>()->raycastTarget = false;
  reward.get<ui::Image>()->cornerRadius = 28.0f;
  ball.RewardBallNumberText =
      &ui_kit::label(reward, "RewardBallNumberText", "", 64.0f, {0.5f, 0.5f}, {300.0f, 100.0f});
  reward.setActive(false);
  ball.RewardBallUi = &reward;
}

}  // namespace vandrel::scenes
