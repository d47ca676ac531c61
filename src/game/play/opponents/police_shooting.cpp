#include "game/play/opponents/police_shooting.hpp"

#include "engine/core/world.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

namespace {
// Sums of 0.02 s steps miss a whole number of seconds by a rounding error.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void PoliceShooting::onStart() {
  Ball = world().find(kBallObjectName);
  Timer = 0.0f;
}

void PoliceShooting::onUpdate() {
  engine::Object* b = Ball.get();
  engine::Object* pivot = Pivot.get();
  if (!b || !pivot) return;
  glm::vec3 target = b->transform().position();
  target.y = transform().position().y;
  pivot->transform().lookAt(target);
}

// Contacts are reported once per physics step, so each stay is one step of presence.
void PoliceShooting::onTriggerStay(engine::Object& other) {
  if (!isBall(other)) return;
  Timer += float(world().time().fixedDeltaTime);
  if (Timer + kTimeSlack >= ShootTime) {
    fire();
    Timer = 0.0f;
  }
}

void PoliceShooting::fire() {
  engine::Object* muzzle = StartPos.get();
  glm::vec3 at = muzzle ? muzzle->transform().position() : transform().position();
  glm::quat facing = Pivot ? Pivot.get()->transform().rotation() : transform().rotation();
  spawn(world(), Bullet, at, facing);
  spawn(world(), AudioEffect, at);
}

}  // namespace vandrel::game::play
