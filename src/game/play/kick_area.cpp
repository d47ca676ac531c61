/*
 * Turns each finger press on the play canvas into a kick, looking the ball up by name every time.
 */
#include "game/play/kick_area.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/foot_ball_handler.hpp"

namespace vandrel::game {

void KickArea::onEnable() {
  world().subsystem<engine::ui::UiSystem>().setTapArea(object().get<engine::ui::RectTransform>());
}

void KickArea::pointerDown(glm::vec2 /*position*/) {
  if (!interactable) return;
  engine::Object* ball = world().find("Soccer Ball");
  if (!ball) return;
  if (auto* handler = ball->get<FootBallHandler>()) {
    // The click counts only once a ball with its handler is found.
    countClick();
    handler->ShootTap();
  }
}

}  // namespace vandrel::game
