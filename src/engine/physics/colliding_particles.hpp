#pragma once
// An emitter of small particles that take part in physics as tiny moving trigger spheres: they
// pass through everything and report what they touch. Hazards made of debris use it to learn that
// a particle hit the ball. Particles live in world space and fall with the world's gravity.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/proxy_owner.hpp"

class btCollisionObject;
class btSphereShape;

namespace vandrel::engine {

// Components on the emitter's object that implement this hear of every particle hit.
class ParticleCollisionListener {
 public:
  virtual ~ParticleCollisionListener() = default;
  // A particle first touched the shape carried by other.
  virtual void onParticleCollision(Object& other) = 0;
};

struct CollidingParticleSettings {
  float ratePerSecond = 0.0f;  // steady emission
  int burstOnEnable = 0;       // particles emitted at once when the emitter is switched on
  float lifetime = 1.0f;       // seconds of game time
  float speed = 5.0f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // in the emitter's own axes
  float spreadDegrees = 20.0f;            // half-angle of the cone around direction
  float radius = 0.1f;
  float gravityScale = 1.0f;
  int maxParticles = 200;
  bool dieOnHit = true;  // a particle that reports a hit disappears
};

class CollidingParticleEmitter : public Component {
 public:
  explicit CollidingParticleEmitter(CollidingParticleSettings settings = {});
  ~CollidingParticleEmitter() override;

  CollidingParticleSettings settings;
  bool emitting = true;  // steady emission on or off; bursts and live particles are not affected

  void emit(int count);
  void clear();
  std::size_t liveCount() const;
  std::vector<glm::vec3> particlePositions() const;  // for drawing

  void onEnable() override;
  void onDisable() override;
  void onFixedUpdate() override;
  void onLayerChanged() override;

 private:
  friend class ContactTracker;
  struct Particle;

  void reportHit(std::uint32_t particleId, Object& other);
  void spawnOne();
  void removeDead();

  std::vector<std::unique_ptr<Particle>> particles_;
  std::unique_ptr<btSphereShape> shape_;
  float shapeRadius_ = 0.0f;
  double emitCarry_ = 0.0;
  std::uint32_t nextId_ = 1;
};

}  // namespace vandrel::engine
