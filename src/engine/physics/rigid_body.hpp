#pragma once
// A body that the physics world moves: dynamic (forces, gravity, contacts) or kinematic (it
// follows its object's transform, and pushes dynamic bodies as it moves). Its solid shapes are the
// colliders on its object and on child objects that have no body of their own.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/proxy_owner.hpp"

class btCompoundShape;
class btRigidBody;

namespace vandrel::engine {

class Collider;
class PhysicsWorld;

struct RigidBodySettings {
  float mass = 1.0f;
  // Share of the speed lost per second, as v / (1 + drag * dt) per step; 0 keeps the speed.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Sweeps fast bodies so that one struck hard cannot pass through a thin wall in one step.
  bool continuous = true;
};

class RigidBody : public Component {
 public:
  explicit RigidBody(RigidBodySettings settings = {});
  ~RigidBody() override;

  const RigidBodySettings& settings() const { return settings_; }
  float mass() const { return settings_.mass; }
  void setMass(float mass);
  void setDrag(float drag);
  void setAngularDrag(float angularDrag);
  bool useGravity() const { return settings_.useGravity; }
  void setUseGravity(bool useGravity);
  bool isKinematic() const { return settings_.isKinematic; }
  void setKinematic(bool kinematic);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const glm::vec3& angularVelocity);

  // A force that acts through the next physics step only: the velocity changes by F * dt / m.
  void addForce(const glm::vec3& force);
  void addTorque(const glm::vec3& torque);
  // An instant change of momentum: the velocity changes by J / m at once.
  void addImpulse(const glm::vec3& impulse);

  // Moves the body and its object at once, keeping its velocities (a teleport, not a sweep).
  void setPosition(const glm::vec3& position);
  void setRotation(const glm::quat& rotation);

  bool isSleeping() const;
  void wakeUp();
  bool inPhysicsWorld() const { return physics_ != nullptr; }
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void onEnable() override;
  void onDisable() override;
  void onLayerChanged() override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;

  void applyMassAndFlags(const glm::vec3& worldGravity);
  void applyDamping();

  RigidBodySettings settings_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> colliders_;  // in the order of the compound's children
  physics_detail::ProxyOwner owner_;
  PhysicsWorld* physics_ = nullptr;
  bool leaving_ = false;
  bool direct_ = false;  // the body's one shape is its collision shape, without a compound
  glm::vec3 writtenPosition_{0.0f};
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 preStepVelocity_{0.0f};
  glm::vec3 preStepPosition_{0.0f};  // where the step began: the swept test of volumes starts here
  glm::quat preStepRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vandrel::engine
