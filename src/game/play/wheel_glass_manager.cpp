/*
 * Breaks a glass panel at the first touch by an object tagged Player, whether it arrives as a
 * trigger or as a collision. The touch swaps the intact look for the broken one, adds BallNumber
 * to the stored stock and shows the reward on the ball. The broken_ flag is shared by both
 * callbacks and onEnable, so the reward is given once.
 */
#include "game/play/wheel_glass_manager.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/state/integrity.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void WheelGlassManager::onEnable() {
  if (broken_) return;  // a broken panel stays broken for the rest of the level
  CanvasPart.with([](engine::Object& o) { o.setActive(true); });
  Breaks.with([](engine::Object& o) { o.setActive(false); });
  BallNumberText.with(
      [this](engine::WorldText& t) { t.setText(base::persianDigits(std::to_string(BallNumber))); });
}

void WheelGlassManager::onTriggerEnter(engine::Object& other) {
  if (broken_ || !other.compareTag("Player")) return;
  // Set before the rest, so that a second contact is ignored.
  broken_ = true;
  for (auto* collider : object().getAll<engine::Collider>()) collider->setEnabled(false);
  if (auto* mesh = object().get<engine::MeshRenderer>()) mesh->setEnabled(false);
  Breaks.with([](engine::Object& o) { o.setActive(true); });
  CanvasPart.with([](engine::Object& o) { o.setActive(false); });

  auto* ball = other.get<FootBallHandler>();
  if (ball) {
    ball->RewardBallUi.with([](engine::Object& o) { o.setActive(true); });
    ball->RewardBallNumberText.with(
        [this](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(BallNumber)); });
  }
  auto& services = world().services();
  auto offset = static_cast<std::int32_t>(services.settings->integer("integrity.offset"));
  // The stock is written before BonusSetBalls is called on the ball below.
  addBalls(*services.prefs, BallNumber, offset);
  if (ball) ball->BonusSetBalls();
  if (GlassEffect) world().instantiate(GlassEffect, "GlassEffect", transform().position());
}

}  // namespace vandrel::game
