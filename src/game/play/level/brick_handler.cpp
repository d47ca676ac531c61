/*
 * Replaces the wall with a fresh one at the first frame and in each frame where the ball
 * controller raises generateAgent.
 */
#include "game/play/level/brick_handler.hpp"

#include "engine/core/world.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

void BrickHandler::onStart() {
  build();
}

void BrickHandler::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  if (controller && controller->generateAgent) build();
}

void BrickHandler::build() {
  // Without this, each rebuild would leave another wall behind.
  wall_.with([&](engine::Object& old) { world().destroy(old); });
  wall_ = spawn(world(), BrickWall, transform().position(), transform().rotation(), &object());
}

}  // namespace vandrel::game::play
