/*
 * Simulates particles that move by their own velocity and gravity while Bullet is used to detect
 * what they touch. Each fixed update ages and moves the live particles, drops the dead ones and
 * then emits new ones by rate. Hits arrive through reportHit, which passes them to the listeners
 * on the same object and may mark the particle dead. Dead particles stay in particles_ until the
 * next removeDead() or clear(), so code that walks the list has to allow for them.
 */
#include "engine/physics/colliding_particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"

namespace vandrel::engine {

using namespace physics_detail;

// Kept behind a unique_ptr because body points to owner and the physics world is given body:
// neither may move when the vector grows.
struct CollidingParticleEmitter::Particle {
  std::uint32_t id = 0;
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  bool dead = false;
  ProxyOwner owner;
  btCollisionObject body;
};

CollidingParticleEmitter::CollidingParticleEmitter(CollidingParticleSettings s) : settings(s) {}

CollidingParticleEmitter::~CollidingParticleEmitter() {
  clear();
}

std::size_t CollidingParticleEmitter::liveCount() const {
  return std::size_t(
      std::count_if(particles_.begin(), particles_.end(), [](const auto& p) { return !p->dead; }));
}

std::vector<glm::vec3> CollidingParticleEmitter::particlePositions() const {
  std::vector<glm::vec3> out;
  for (const auto& p : particles_)
    if (!p->dead) out.push_back(p->position);
  return out;
}

void CollidingParticleEmitter::clear() {
  PhysicsWorld* physics = world().findSubsystem<PhysicsWorld>();
  // Bodies leave the physics world before their memory is freed. A null broadphase handle means
  // the body is not in a world.
  for (auto& p : particles_)
    if (physics && p->body.getBroadphaseHandle()) physics->removeParticle(p->body);
  particles_.clear();
}

void CollidingParticleEmitter::spawnOne() {
  float radius = std::max(1e-3f, settings.radius);
  // Live particles share the shape, so a new radius applies once they are all gone.
  if (!shape_ || (radius != shapeRadius_ && particles_.empty())) {
    shape_ = std::make_unique<btSphereShape>(radius);
    shapeRadius_ = radius;
  }
  base::Random& random = world().random();
  glm::vec3 axis = settings.direction;
  if (glm::length(axis) < 1e-6f) axis = glm::vec3(0, 1, 0);
  axis = glm::normalize(transform().rotation() * axis);
  // A direction inside the cone: tilt away from the axis, then turn about it.
  glm::vec3 side = std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                            : glm::normalize(glm::cross(axis, glm::vec3(1, 0, 0)));
  glm::vec3 up = glm::cross(side, axis);
  float tilt = glm::radians(random.range(0.0f, std::max(0.0f, settings.spreadDegrees)));
  float turn = glm::radians(random.range(0.0f, 360.0f));
  // axis, side and up are perpendicular unit vectors, so dir has length 1 and speed alone sets the
  // velocity. A spread of 0 gives tilt 0 and dir equal to axis.
  glm::vec3 dir = std::cos(tilt) * axis + std::sin(tilt) * (std::cos(turn) * side + std::sin(turn) * up);

  auto p = std::make_unique<Particle>();
  p->id = nextId_++;
  p->position = transform().position();
  p->velocity = dir * settings.speed;
  p->owner.kind = ProxyOwner::Kind::Particle;
  p->owner.emitter = this;
  p->owner.particle = p->id;
  p->body.setCollisionShape(shape_.get());
  // Leads from a Bullet body back to this emitter and the particle id.
  p->body.setUserPointer(&p->owner);
  // Positions are set by this class, not by the solver, and contacts must not push anything.
  p->body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
  p->body.setActivationState(DISABLE_DEACTIVATION);
  p->body.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p->position)));
  world().subsystem<PhysicsWorld>().addParticle(p->body, object().layer());
  particles_.push_back(std::move(p));
}

void CollidingParticleEmitter::emit(int count) {
  if (!isActiveAndEnabled()) return;
  // The limit is tested before each spawn and counts live particles only: with 98 alive and a
  // maximum of 100, emit(5) adds 2.
  for (int i = 0; i < count && int(liveCount()) < settings.maxParticles; ++i) spawnOne();
}

void CollidingParticleEmitter::removeDead() {
  PhysicsWorld& physics = world().subsystem<PhysicsWorld>();
  for (auto& p : particles_)
    if (p->dead && p->body.getBroadphaseHandle()) physics.removeParticle(p->body);
  std::erase_if(particles_, [](const auto& p) { return p->dead; });
}

void CollidingParticleEmitter::onEnable() {
  // Drops the fraction left from before, so each enabling starts its rate from zero.
  emitCarry_ = 0.0;
  if (settings.burstOnEnable > 0) emit(settings.burstOnEnable);
}

void CollidingParticleEmitter::onDisable() {
  clear();
}

void CollidingParticleEmitter::onFixedUpdate() {
  const float dt = float(world().time().fixedDeltaTime);
  const glm::vec3 gravity = world().subsystem<PhysicsWorld>().gravity() * settings.gravityScale;
  for (auto& p : particles_) {
    if (p->dead) continue;
    p->age += dt;
    if (p->age >= settings.lifetime) {
      p->dead = true;
      continue;
    }
    // Velocity changes first and the position uses the new value: from rest, with gravity -10 and
    // a step of 0.02, the speed becomes -0.2 and the particle drops 0.004.
    p->velocity += gravity * dt;
    p->position += p->velocity * dt;
    p->body.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p->position)));
  }
  // Dead particles go before emission, and new ones are first moved in the next update.
  removeDead();
  if (emitting && settings.ratePerSecond > 0.0f) {
    // Carries fractions between steps: 30 per second at 0.02 adds 0.6, so the first step emits
    // none and the second reaches 1.2, emits one and keeps 0.2. Particles over the maximum are
    // dropped, not owed, as the count is subtracted either way.
    emitCarry_ += double(settings.ratePerSecond) * dt;
    int count = int(emitCarry_);
    emitCarry_ -= count;
    emit(count);
  }
}

void CollidingParticleEmitter::onLayerChanged() {
  PhysicsWorld& physics = world().subsystem<PhysicsWorld>();
  for (auto& p : particles_) {
    if (!p->body.getBroadphaseHandle()) continue;
    // The layer is passed when a body is added, so changing it takes a removal and a new
    // insertion.
    physics.removeParticle(p->body);
    physics.addParticle(p->body, object().layer());
  }
}

void CollidingParticleEmitter::reportHit(std::uint32_t particleId, Object& other) {
  auto it =
      std::find_if(particles_.begin(), particles_.end(), [&](const auto& p) { return p->id == particleId; });
  // With dieOnHit, further hits reported for the same particle stop here, so listeners hear of one
  // hit only.
  if (it == particles_.end() || (*it)->dead) return;
  if (settings.dieOnHit) (*it)->dead = true;
  // A listener may destroy components or the other object, or emit and so reallocate particles_.
  // The loop therefore works on a copied list of handles, resolves them again each time round and
  // no longer uses the iterator.
  Handle<Object> otherHandle(&other);
  std::vector<Handle<Component>> components;
  for (const auto& c : object().components()) components.emplace_back(c.get());
  for (const Handle<Component>& h : components) {
    Component* c = h.get();
    Object* target = otherHandle.get();
    if (!c || !target || !c->isActiveAndEnabled() || target->destroyQueued()) continue;
    auto* listener = dynamic_cast<ParticleCollisionListener*>(c);
    if (!listener) continue;
    guarded(c, "onParticleCollision", [&] { listener->onParticleCollision(*target); });
  }
}

}  // namespace vandrel::engine
