/*
 * Wraps one Bullet rigid body as a component and keeps the wanted settings apart from the Bullet
 * state derived from them. Values are checked on the way in and stored; drag goes to Bullet at
 * once, while mass, gravity, kinematic mode and teleports ask the physics world to reinsert the
 * body, if it is in one. New velocities, forces and impulses go straight to the Bullet body and
 * are ignored while it is kinematic. Enabling the component adds the body to the world; disabling
 * or destroying it takes the body out.
 */
#include "engine/physics/rigid_body.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace vandrel::engine {

using namespace physics_detail;

namespace {

constexpr float kSmallestMass = 1e-4f;

// Zero, negative, tiny, infinite and NaN masses all become 0.0001. Zero must not get through,
// since Bullet takes it for a body that nothing can move.
float validMass(float mass) {
  if (std::isfinite(mass) && mass >= kSmallestMass) return mass;
  base::logError("physics", "body mass must be a positive number; using the smallest allowed");
  return kSmallestMass;
}

// A drag of -1 becomes 0, and so do NaN and infinity, without a log entry.
float validDrag(float drag) {
  return std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
}

// Bullet damps as v *= (1 - d)^dt; a drag of k should give v / (1 + k * dt) per fixed step.
float bulletDamping(float drag) {
  const double dt = Time::kFixedStep;
  double perStep = 1.0 / (1.0 + double(drag) * dt);
  // The power of 1 / dt cancels Bullet's own power of dt. With a step of 0.02 and a drag of 1,
  // perStep is 1 / 1.02 and the result is 1 - (1 / 1.02)^50, about 0.63.
  return float(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

RigidBody::RigidBody(RigidBodySettings settings) : settings_(settings) {
  settings_.mass = validMass(settings_.mass);
  settings_.drag = validDrag(settings_.drag);
  settings_.angularDrag = validDrag(settings_.angularDrag);
  owner_.kind = ProxyOwner::Kind::Body;
  owner_.body = this;
  compound_ = std::make_unique<btCompoundShape>();
  // The body keeps a raw pointer to the compound, so the compound has to exist first. Inertia
  // starts at zero, which means no turning until applyMassAndFlags sets it.
  btRigidBody::btRigidBodyConstructionInfo info(settings_.mass, nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(&owner_);
  applyDamping();
}

RigidBody::~RigidBody() {
  if (physics_) physics_->removeBody(*this);
}

void RigidBody::applyDamping() {
  body_->setDamping(bulletDamping(settings_.drag), bulletDamping(settings_.angularDrag));
}

void RigidBody::applyMassAndFlags(const glm::vec3& worldGravity) {
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (settings_.isKinematic) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    const float m = settings_.mass;
    if (colliders_.size() == 1) {
      // One shape: its own inertia (a compound would use its bounding box).
      colliders_[0]->shape_->calculateLocalInertia(m, inertia);
    } else if (colliders_.empty()) {
      inertia = btVector3(0.1f * m, 0.1f * m, 0.1f * m);
    } else {
      compound_->calculateLocalInertia(m, inertia);
    }
    body_->setMassProps(m, inertia);
    // Forced, because Bullet's plain setter refuses to leave DISABLE_DEACTIVATION, the state a
    // kinematic body was given above.
    body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
  // Bullet turns with the inverse inertia in world space, which has to be derived anew from the
  // values just set.
  body_->updateInertiaTensor();
  if (settings_.useGravity) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(toBt(worldGravity));
  } else {
    // Without this flag Bullet would put the world's gravity back when the body is added to its
    // world.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  // Continuous sweeps for dynamic bodies: threshold from the smallest half extent of the shape.
  if (!settings_.isKinematic && settings_.continuous && !colliders_.empty()) {
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // Bounds of 2 x 1 x 0.2 give half extents 1, 0.5 and 0.1: moves beyond 0.1 in one step are
    // swept, with a sphere of radius 0.09.
    float smallest = std::min({half.x(), half.y(), half.z()});
    body_->setCcdMotionThreshold(smallest);
    body_->setCcdSweptSphereRadius(smallest * 0.9f);
  } else {
    body_->setCcdMotionThreshold(0.0f);
  }
}

void RigidBody::setMass(float mass) {
  settings_.mass = validMass(mass);
  if (physics_) physics_->reinsertBody(*this);
}

void RigidBody::setDrag(float drag) {
  settings_.drag = validDrag(drag);
  applyDamping();
}

void RigidBody::setAngularDrag(float angularDrag) {
  settings_.angularDrag = validDrag(angularDrag);
  applyDamping();
}

void RigidBody::setUseGravity(bool useGravity) {
  if (settings_.useGravity == useGravity) return;
  settings_.useGravity = useGravity;
  if (physics_) physics_->reinsertBody(*this);
}

void RigidBody::setKinematic(bool kinematic) {
  if (settings_.isKinematic == kinematic) return;
  settings_.isKinematic = kinematic;
  // The velocity Bullet derived from the transform moves is not the body's own.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  if (physics_) physics_->reinsertBody(*this);
}

glm::vec3 RigidBody::velocity() const {
  return toGlm(body_->getLinearVelocity());
}
glm::vec3 RigidBody::angularVelocity() const {
  return toGlm(body_->getAngularVelocity());
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
  if (settings_.isKinematic) return;  // a kinematic body's motion comes from its transform
  body_->setLinearVelocity(toBt(velocity));
  body_->activate(true);
}

void RigidBody::setAngularVelocity(const glm::vec3& angularVelocity) {
  if (settings_.isKinematic) return;
  body_->setAngularVelocity(toBt(angularVelocity));
  body_->activate(true);
}

void RigidBody::addForce(const glm::vec3& force) {
  if (settings_.isKinematic) return;
  body_->activate(true);  // a sleeping body ignores forces
  body_->applyCentralForce(toBt(force));
}

void RigidBody::addTorque(const glm::vec3& torque) {
  if (settings_.isKinematic) return;
  body_->activate(true);
  body_->applyTorque(toBt(torque));
}

void RigidBody::addImpulse(const glm::vec3& impulse) {
  if (settings_.isKinematic) return;
  // Woken first, so that the new speed is acted on: an impulse of 6 on a mass of 2 adds 3.
  body_->activate(true);
  body_->applyCentralImpulse(toBt(impulse));
}

void RigidBody::setPosition(const glm::vec3& position) {
  transform().setPosition(position);
  if (physics_) physics_->reinsertBody(*this);
}

void RigidBody::setRotation(const glm::quat& rotation) {
  transform().setRotation(rotation);
  if (physics_) physics_->reinsertBody(*this);
}

bool RigidBody::isSleeping() const {
  // A body that is only about to fall asleep still counts as awake.
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
  if (!settings_.isKinematic) body_->activate(true);
}

void RigidBody::onEnable() {
  world().subsystem<PhysicsWorld>().addBody(*this);
}

void RigidBody::onDisable() {
  if (physics_) physics_->removeBody(*this);
}

void RigidBody::onLayerChanged() {
  if (physics_) physics_->reinsertBody(*this);
}

}  // namespace vandrel::engine
