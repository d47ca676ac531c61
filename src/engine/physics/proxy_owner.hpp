#pragma once
// What a Bullet collision object stands for: kept in its user pointer. Internal to the physics
// module; the owner outlives the collision object it describes.

#include <cstdint>

namespace vandrel::engine {

class Collider;
class RigidBody;
class CollidingParticleEmitter;

namespace physics_detail {

struct ProxyOwner {
  enum class Kind { Collider, Body, Particle };
  Kind kind = Kind::Collider;
  Collider* collider = nullptr;  // Kind::Collider: a shape with a collision object of its own
  RigidBody* body = nullptr;     // Kind::Body: a body holding its solid shapes
  CollidingParticleEmitter* emitter = nullptr;
  std::uint32_t particle = 0;  // Kind::Particle: the particle's id within its emitter
};

}  // namespace physics_detail
}  // namespace vandrel::engine
