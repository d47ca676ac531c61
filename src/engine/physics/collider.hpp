#pragma once
// A collision shape on an object: box, sphere, capsule or cylinder, solid or a trigger volume.
// A shape joins the nearest body among its object and the object's parents; without one it is a
// static shape (it may still be moved by its transform, as scenery that is teleported).

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/proxy_owner.hpp"

class btCollisionShape;
class btCollisionObject;

namespace vandrel::engine {

class PhysicsWorld;
class RigidBody;

struct ColliderSettings {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 size{1.0f};  // box: full edge lengths
  float radius = 0.5f;   // sphere, capsule, cylinder
  float height = 2.0f;   // capsule (end to end) and cylinder, along the local y axis
  glm::vec3 center{0.0f};
  bool trigger = false;
  PhysicsMaterial material;
};

class Collider : public Component {
 public:
  explicit Collider(ColliderSettings settings = {});
  ~Collider() override;

  static ColliderSettings box(const glm::vec3& size, bool trigger = false);
  static ColliderSettings sphere(float radius, bool trigger = false);
  static ColliderSettings capsule(float radius, float height, bool trigger = false);
  static ColliderSettings cylinder(float radius, float height, bool trigger = false);

  const ColliderSettings& settings() const { return settings_; }
  ShapeKind kind() const { return settings_.kind; }
  bool isTrigger() const { return settings_.trigger; }
  // A trigger reports overlaps and lets everything pass; a solid shape blocks and reports contacts.
  void setTrigger(bool trigger);
  const PhysicsMaterial& material() const { return settings_.material; }
  void setMaterial(const PhysicsMaterial& material);
  void setCenter(const glm::vec3& center);

  // The body this shape moves with; nullptr for a static shape or while out of the physics world.
  RigidBody* attachedBody() const { return attachedBody_; }
  bool inPhysicsWorld() const { return physics_ != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onLayerChanged() override;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  void rebuildShape();
  void reinsert();

  ColliderSettings settings_;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> standalone_;  // while it is not part of a body's shape
  physics_detail::ProxyOwner owner_;
  PhysicsWorld* physics_ = nullptr;
  RigidBody* attachedBody_ = nullptr;
  glm::vec3 appliedScale_{1.0f};
  std::uint64_t appliedStamp_ = 0;  // the object's world stamp when the pose was last applied
  glm::vec3 appliedPosition_{0.0f};
  glm::quat appliedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vandrel::engine
