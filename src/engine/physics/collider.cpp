/*
 * Keeps a collider's settings, its Bullet shape and its membership in the physics world in step.
 * The shape is built at construction from clamped sizes; enabling the component adds it to the
 * world and disabling takes it out. Setters store the new value and then remove and add the
 * collider again if it is in a world, and otherwise leave it for a later insertion. physics_ tells
 * which of the two holds.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"

namespace vandrel::engine {

using namespace physics_detail;

namespace {

// The tests are written as !(x >= limit) because comparisons with NaN are false, so NaN is
// reported too. NaN and infinity both become 0.001. All sizes are checked, including those the
// chosen kind does not use.
ColliderSettings sanitized(ColliderSettings s) {
  constexpr float kSmallest = 1e-3f;
  if (!(s.radius >= kSmallest) || !(s.height >= kSmallest) || !(s.size.x >= kSmallest) ||
      !(s.size.y >= kSmallest) || !(s.size.z >= kSmallest)) {
    base::logError("physics", "collider with a size below 1 mm (or not a number) clamped");
  }
  auto clampSize = [&](float v) { return std::max(kSmallest, std::isfinite(v) ? v : kSmallest); };
  s.radius = clampSize(s.radius);
  s.height = clampSize(s.height);
  s.size = {clampSize(s.size.x), clampSize(s.size.y), clampSize(s.size.z)};
  return s;
}

}  // namespace

Collider::Collider(ColliderSettings settings) : settings_(sanitized(settings)) {
  owner_.kind = ProxyOwner::Kind::Collider;
  // The owner record points back at this object, so a collider must stay at its address.
  owner_.collider = this;
  rebuildShape();
}

Collider::~Collider() {
  if (physics_) physics_->removeCollider(*this);
}

ColliderSettings Collider::box(const glm::vec3& size, bool trigger) {
  ColliderSettings s;
  s.kind = ShapeKind::Box;
  s.size = size;
  s.trigger = trigger;
  return s;
}

ColliderSettings Collider::sphere(float radius, bool trigger) {
  ColliderSettings s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  s.trigger = trigger;
  return s;
}

ColliderSettings Collider::capsule(float radius, float height, bool trigger) {
  ColliderSettings s;
  s.kind = ShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  s.trigger = trigger;
  return s;
}

ColliderSettings Collider::cylinder(float radius, float height, bool trigger) {
  ColliderSettings s;
  s.kind = ShapeKind::Cylinder;
  s.radius = radius;
  s.height = height;
  s.trigger = trigger;
  return s;
}

// Bullet takes half extents: a 2x4x6 box is passed as 1, 2, 3. A capsule of radius 0.5 and height
// 2 gets a straight part of 1; with height 0.8 it would be negative, so it becomes 0 and the shape
// is a ball 1 high. The new shape is unscaled, hence the reset of appliedScale_.
void Collider::rebuildShape() {
  const ColliderSettings& s = settings_;
  switch (s.kind) {
    case ShapeKind::Box:
      shape_ = std::make_unique<btBoxShape>(toBt(s.size * 0.5f));
      break;
    case ShapeKind::Sphere:
      shape_ = std::make_unique<btSphereShape>(s.radius);
      break;
    case ShapeKind::Capsule:
      // Bullet's capsule height is the straight part between the two caps.
      shape_ = std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
      break;
    case ShapeKind::Cylinder:
      shape_ = std::make_unique<btCylinderShape>(btVector3(s.radius, s.height * 0.5f, s.radius));
      break;
  }
  appliedScale_ = glm::vec3(1.0f);
}

void Collider::reinsert() {
  if (!physics_) return;
  // Held in a local so that adding does not depend on physics_ after the removal.
  PhysicsWorld& physics = *physics_;
  physics.removeCollider(*this);
  physics.addCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (settings_.trigger == trigger) return;
  settings_.trigger = trigger;
  reinsert();
}

void Collider::setMaterial(const PhysicsMaterial& material) {
  settings_.material = material;
  reinsert();
}

void Collider::setCenter(const glm::vec3& center) {
  settings_.center = center;
  reinsert();
}

void Collider::onEnable() {
  world().subsystem<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
  if (physics_) physics_->removeCollider(*this);
}

void Collider::onDestroy() {
  // Uses the lookup that can return null, as a world may have no physics at this point.
  if (PhysicsWorld* physics = world().findSubsystem<PhysicsWorld>()) physics->forgetCollider(*this);
}

void Collider::onLayerChanged() {
  reinsert();
}

}  // namespace vandrel::engine
