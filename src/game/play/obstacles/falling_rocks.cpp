/*
 * Drops rocks when the ball enters a trigger and ends the attempt when debris particles hit the
 * ball. The trigger spawns the rock templates; a rock then spins and gets extra downward force
 * until it meets the ground, where it leaves sound, a camera shake and a debris template. Rocks
 * and debris emitters both watch the ball controller's RePosCalled to remove what a finished
 * attempt left behind.
 */
#include "game/play/obstacles/falling_rocks.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/play/common/camera_shake.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

namespace {
// The ball's z on the spot of a freshly placed map: a rock still falling there is stale.
constexpr float kBallSpotZ = 3.400006f;
// Rocks fall this many times harder than gravity alone (per second of step length).
constexpr float kExtraFall = 100.0f;
}  // namespace

void FallingObjectTrigger::onTriggerEnter(engine::Object& other) {
  if (!isBall(other)) return;
  ball = &other;
  base::Random& random = world().random();
  glm::vec3 b = other.transform().position();
  // Depth counts from the trigger, not the ball, so both rocks share one z however deep the ball
  // is when it enters.
  float z = transform().position().z + zOffset;
  spawn(world(), _object, {b.x + random.range(minX, maxX), b.y + yOffset, z});
  spawn(world(), roaringSound, transform().position());
  if (twice) {
    float x = b.x + random.range(minX, maxX);
    // The second rock starts up to 5 higher than the first: with yOffset 8, between 8 and 13 above
    // the ball.
    float y = random.range(b.y + yOffset, b.y + yOffset + 5.0f);
    spawn(world(), _object, {x, y, z});
  }
}

void FallingObstacleManager::onStart() {
  ball = world().find(kBallObjectName);
  shaker = world().find("Shaker");
}

void FallingObstacleManager::onUpdate() {
  float turn = rotateSpeed * float(world().time().deltaTime);
  transform().rotate({turn, turn, 0.0f});
  BallController* controller = ballLink_.controller(world());
  engine::Object* b = ball.get();
  // A rock removed here leaves no debris or sound, unlike one that lands.
  if ((controller && controller->RePosCalled) || (b && b->transform().position().z == kBallSpotZ))
    destroySelf();
}

void FallingObstacleManager::onFixedUpdate() {
  auto* body = object().get<engine::RigidBody>();
  if (!body) return;
  glm::vec3 g = world().subsystem<engine::PhysicsWorld>().gravity();
  body->addForce(g * kExtraFall * float(world().time().fixedDeltaTime));
}

void FallingObstacleManager::onCollisionEnter(const engine::Collision& collision) {
  // The flag keeps a second ground contact from spawning the effects twice.
  if (destroying || !collision.other.compareTag("Ground")) return;
  glm::vec3 at = transform().position();
  spawn(world(), hitSound, at);
  shaker.with([](engine::Object& s) {
    if (auto* shake = s.get<Shake>()) shake->ReShake();
  });
  spawn(world(), objectParticles, at);
  destroySelf();
}

void FallingObstacleManager::destroySelf() {
  if (destroying) return;
  destroying = true;
  world().destroy(object());
}

void particleCollision::clearDebrisLater(double seconds) {
  invoke(seconds, [this] {
    // The search runs when the delay ends, so it also takes debris spawned meanwhile, and by other
    // emitters.
    for (engine::Object* debris : world().findAllWithTag("StoneParticles")) world().destroy(*debris);
  });
}

void particleCollision::onParticleCollision(engine::Object& other) {
  if (hitBall_ || !isBall(other)) return;
  hitBall_ = true;  // one crash per hazard, however many particles hit
  if (BallController* controller = controllerOn(&other)) controller->CollideAndDestroy();
  clearDebrisLater(kClearAfterHit);
}

void particleCollision::onUpdate() {
  if (reposSeen_) return;
  BallController* controller = ballLink_.controller(world());
  if (controller && controller->RePosCalled) {
    // Latched, so a flag that stays set over several frames schedules one clearing, not one per
    // frame.
    reposSeen_ = true;
    clearDebrisLater(kClearAfterAttempt);
  }
}

}  // namespace vandrel::game::play
