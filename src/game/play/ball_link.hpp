#pragma once
// A component's way to the scene's ball and its controller: the ball is looked up by name once
// and held by handle, so the many obstacles of a scene do not search the scene every frame.

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::game {

class BallController;

class BallLink {
 public:
  // The ball, found again when the one held is gone; nullptr when the scene has none.
  engine::Object* ball(const engine::World& world);
  BallController* controller(const engine::World& world);

 private:
  engine::Handle<engine::Object> ball_;
};

}  // namespace vandrel::game
