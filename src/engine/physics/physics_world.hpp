#pragma once
// The 3D physics world of a game world, on Bullet. Each fixed step of the frame loop runs, after
// the components' physics-step callbacks: the sync of bodies and shapes from their transforms, one
// Bullet step, the write-back of dynamic bodies to their transforms, then the contact callbacks.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/subsystem.hpp"
#include "engine/physics/physics_types.hpp"

class btCollisionObject;
class btRigidBody;

namespace vandrel::engine {

class Collider;
class ContactTracker;
class CollidingParticleEmitter;
class RigidBody;

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  glm::vec3 gravity() const { return gravity_; }
  void setGravity(const glm::vec3& gravity);

  // Whether shapes on the two layers meet at all (all pairs do unless told otherwise).
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // Switches all further contact between two shapes off (or on again), for good: it survives
  // the shapes being switched off and on. A body's solid shapes share one collision object, so
  // a body passes through another shape once all its solid shapes ignore that shape.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool isIgnoring(const Collider& a, const Collider& b) const;

  // First shape along the ray within the query's reach, or nothing.
  std::optional<RaycastHit> raycast(const Ray& ray, const RaycastQuery& query = {}) const;

  void fixedStep(double dt) override;

  // Contact pairs (trigger and solid) reported in the last step; for tests and tools.
  std::size_t contactPairCount() const;
  std::uint64_t stepCount() const { return steps_; }

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CollidingParticleEmitter;
  friend class ContactTracker;
  struct Bullet;

  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void reinsertBody(RigidBody& body);
  void rebuildBodyShape(RigidBody& body);
  void addParticle(btCollisionObject& particle, int layer);
  void removeParticle(btCollisionObject& particle);
  void forgetCollider(const Collider& collider);

  RigidBody* findBodyFor(const Collider& collider) const;
  void reattachColliders(const std::vector<Collider*>& colliders);
  void insertBodyObject(RigidBody& body);
  void syncBeforeStep();
  void syncStandalone(Collider& collider);
  void syncBodyChildren(RigidBody& body);
  void writeBack();
  std::vector<std::pair<Collider*, Collider*>> sweepThroughVolumes() const;
  int filterGroup(int layer) const;
  int filterMask(int layer) const;

  std::unique_ptr<Bullet> bullet_;
  std::unique_ptr<ContactTracker> contacts_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, kLayerCount> layerMasks_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs_;  // both colliders' handles, ordered
  std::vector<Collider*> standalone_;  // shapes with a collision object of their own
  std::vector<RigidBody*> bodies_;
  std::uint64_t steps_ = 0;
};

}  // namespace vandrel::engine
