#include "game/play/ball_link.hpp"

#include "engine/core/world.hpp"
#include "game/play/ball_controller.hpp"

namespace vandrel::game {

engine::Object* BallLink::ball(const engine::World& world) {
  if (!ball_) ball_ = world.find(kBallObjectName);
  return ball_.get();
}

BallController* BallLink::controller(const engine::World& world) {
  engine::Object* b = ball(world);
  if (!b) return nullptr;
  for (auto& c : b->components())
    if (auto* found = dynamic_cast<BallController*>(c.get())) return found;
  return nullptr;
}

}  // namespace vandrel::game
