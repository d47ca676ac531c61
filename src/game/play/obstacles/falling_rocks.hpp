#pragma once
// Rocks that fall in front of the ball, and the debris particles that crash the attempt when they
// hit the ball.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/colliding_particles.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

// The drop zone: the ball entering it brings down one rock (two with `twice`).
class FallingObjectTrigger : public engine::Component {
 public:
  std::string _object;  // rock template
  std::string roaringSound;
  float zOffset = 10.0f;
  float yOffset = 8.0f;
  float minX = -2.0f;
  float maxX = 2.0f;
  engine::Handle<engine::Object> ball;
  bool twice = false;

  void onTriggerEnter(engine::Object& other) override;
};

// On a rock: spins as it falls, falls faster than gravity alone, and shatters on the ground.
class FallingObstacleManager : public engine::Component {
 public:
  std::string objectParticles;  // templates
  std::string hitSound;
  float rotateSpeed = 90.0f;
  engine::Handle<engine::Object> ball;
  engine::Handle<engine::Object> shaker;
  bool destroying = false;

  void onStart() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  BallLink ballLink_;
  void destroySelf();
};

// On a debris emitter: a particle that hits the ball crashes the attempt; the debris is cleared
// soon after, and when the attempt ends.
class particleCollision : public engine::Component, public engine::ParticleCollisionListener {
 public:
  static constexpr double kClearAfterHit = 1.2;
  static constexpr double kClearAfterAttempt = 0.7;

  void onUpdate() override;
  void onParticleCollision(engine::Object& other) override;

 private:
  BallLink ballLink_;
  void clearDebrisLater(double seconds);
  bool hitBall_ = false;
  bool reposSeen_ = false;
};

}  // namespace vandrel::game::play
