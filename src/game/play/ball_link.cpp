/*
 * Caches only the ball's handle; the controller is looked up on that object at each call, so a
 * null ball goes straight to controllerOn.
 */
#include "game/play/ball_link.hpp"

#include "engine/core/world.hpp"
#include "game/play/ball_controller.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game {

engine::Object* BallLink::ball(const engine::World& world) {
  if (!ball_) ball_ = world.find(kBallObjectName);
  return ball_.get();
}

BallController* BallLink::controller(const engine::World& world) {
  return play::controllerOn(ball(world));
}

}  // namespace vandrel::game
