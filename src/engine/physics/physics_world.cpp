/*
 * Keeps a Bullet dynamics world in step with the engine's objects and decides which of their
 * shapes may meet. Solid shapes under a body are gathered into that body's one collision shape,
 * while triggers and shapes without a body get a collision object of their own in standalone_.
 * Each fixed step copies object poses into Bullet, simulates, writes the poses of moving bodies
 * back, sweeps fast bodies through trigger volumes and then lets the contact tracker call game
 * code. Layer masks and ignored pairs are applied when Bullet forms a pair, so changing them means
 * re-inserting objects or dropping cached pairs. Ray queries map Bullet's hits back to single
 * shapes.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "base/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/proxy_owner.hpp"
#include "engine/physics/rigid_body.hpp"

namespace vandrel::engine {

using namespace physics_detail;

namespace {

// Touching shapes use the average of their values (Bullet would multiply them).
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // Bounciness 1 against 0 gives 0.5, where a product would give 0 and kill the bounce.
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}

// The cast holds only while each collision object's user pointer is either null or a ProxyOwner,
// so code that adds objects to this world has to keep to that.
const ProxyOwner* ownerOf(const btCollisionObject* o) {
  return o ? static_cast<const ProxyOwner*>(o->getUserPointer()) : nullptr;
}

// The slot index fills the high 32 bits and the generation the low ones: index 2, generation 5
// gives 0x0000000200000005. A later shape in the same slot has another generation and so another
// key.
std::uint64_t keyOf(const Collider& c) {
  Handle<Collider> h(&c);
  return (std::uint64_t(h.rawIndex()) << 32) | h.rawGeneration();
}

// The smaller key goes first, so (a, b) and (b, a) name the same entry in the ignored set.
std::pair<std::uint64_t, std::uint64_t> pairKey(const Collider& a, const Collider& b) {
  std::uint64_t ka = keyOf(a), kb = keyOf(b);
  return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
}

// The body a collision object moves with, if any.
const RigidBody* bodyOf(const ProxyOwner& o) {
  switch (o.kind) {
    case ProxyOwner::Kind::Body:
      return o.body;
    case ProxyOwner::Kind::Collider:
      // A trigger on a body has its own collision object yet still counts as moving with that
      // body.
      return o.collider->attachedBody();
    case ProxyOwner::Kind::Particle:
      return nullptr;
  }
  return nullptr;
}

// A Body never counts here, because addCollider keeps triggers out of a body's compound.
bool isTriggerLike(const ProxyOwner& o) {
  return o.kind == ProxyOwner::Kind::Particle ||
         (o.kind == ProxyOwner::Kind::Collider && o.collider->isTrigger());
}

bool isDynamicBody(const ProxyOwner& o) {
  return o.kind == ProxyOwner::Kind::Body && !o.body->isKinematic();
}

bool movesOnItsOwn(const ProxyOwner& o) {
  return o.kind == ProxyOwner::Kind::Particle || bodyOf(o) != nullptr;
}

}  // namespace

// Decides which broadphase pairs exist at all: layers, ignored pairs and pairs that never report.
class PairFilter : public btOverlapFilterCallback {
 public:
  // The set is held by reference, so it must outlive the filter, and changes to it apply from the
  // next pair that is tested.
  explicit PairFilter(const std::set<std::pair<std::uint64_t, std::uint64_t>>& ignored) : ignored_(ignored) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides have to accept each other: each one's group bit must be set in the other's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const ProxyOwner* a = ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ProxyOwner* b = ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return allowed(*a, *b);
  }

  // Also asked outside the broadphase: ignoreCollision uses it to see whether a cached pair must
  // go, and the volume sweep to skip volumes the body may not report.
  bool allowed(const ProxyOwner& a, const ProxyOwner& b) const {
    if (!movesOnItsOwn(a) && !movesOnItsOwn(b)) return false;  // two static shapes never meet
    if (isTriggerLike(a) && isTriggerLike(b)) return false;
    // Solid contacts need a dynamic body: a kinematic wall gliding over the ground is no contact.
    if (!isTriggerLike(a) && !isTriggerLike(b) && !isDynamicBody(a) && !isDynamicBody(b)) return false;
    const RigidBody* ba = bodyOf(a);
    // The null check matters: without it, two objects with no body would compare equal and be
    // taken for parts of one body.
    if (ba && ba == bodyOf(b)) return false;  // a body's own trigger
    if (a.kind == ProxyOwner::Kind::Particle && b.kind == ProxyOwner::Kind::Particle) return false;
    return !allIgnored(a, b);
  }

 private:
  static void shapesOf(const ProxyOwner& o, std::vector<const Collider*>& out) {
    if (o.kind == ProxyOwner::Kind::Collider) out.push_back(o.collider);
    if (o.kind == ProxyOwner::Kind::Body)
      out.insert(out.end(), o.body->colliders().begin(), o.body->colliders().end());
  }
  // A body has one proxy for all its solid shapes, so its pair can be refused only when every
  // shape combination is ignored. With two shapes against one, a single ignored combination leaves
  // the pair in place.
  bool allIgnored(const ProxyOwner& a, const ProxyOwner& b) const {
    if (ignored_.empty()) return false;
    if (a.kind == ProxyOwner::Kind::Body && a.body->colliders().empty()) return true;
    if (b.kind == ProxyOwner::Kind::Body && b.body->colliders().empty()) return true;
    std::vector<const Collider*> sa, sb;
    shapesOf(a, sa);
    shapesOf(b, sb);
    // A particle lists no shapes, so ignored pairs never hold it back.
    if (sa.empty() || sb.empty()) return false;
    for (const Collider* x : sa)
      for (const Collider* y : sb)
        if (!ignored_.contains(pairKey(*x, *y))) return false;
    return true;
  }

  const std::set<std::pair<std::uint64_t, std::uint64_t>>& ignored_;
};

// Members are built in this order and destroyed in reverse. The world keeps pointers to the four
// members declared before it, so it has to stay below them.
struct PhysicsWorld::Bullet {
  explicit Bullet(const std::set<std::pair<std::uint64_t, std::uint64_t>>& ignored)
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        filter(ignored) {
    // Bullet stores the address of the filter, so this struct must not be moved once built.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Same inputs, same results: no solver randomisation, fixed order of constraints.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  }
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;
};

PhysicsWorld::PhysicsWorld(World& world)
    : Subsystem(world),
      bullet_(std::make_unique<Bullet>(ignoredPairs_)),
      contacts_(std::make_unique<ContactTracker>()) {
  layerMasks_.fill(kAllLayers);
  // These two callbacks are process-wide globals in Bullet, so they apply to every Bullet world
  // and not just this one.
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  gCalculateCombinedFrictionCallback = &averageFriction;
  bullet_->world.setGravity(toBt(gravity_));
}

// Bodies go first, since removing one hands its shapes to a body further up or to standalone_,
// which the second loop then empties. Each call erases its own entry, and that is what ends the
// loops.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world goes; take out whatever is left.
  while (!bodies_.empty()) removeBody(*bodies_.back());
  while (!standalone_.empty()) removeCollider(*standalone_.back());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  bullet_->world.setGravity(toBt(gravity));
  // Bullet's own call passes over sleeping bodies, so each body that uses gravity is given the new
  // value here as well.
  for (RigidBody* b : bodies_)
    if (b->useGravity()) b->body_->setGravity(toBt(gravity));
}

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    base::logError("physics", "layer numbers must be 0..31");
    return;
  }
  // For layers 2 and 5 this changes bit 5 in mask 2 and, on the second call, bit 2 in mask 5.
  // Keeping the table symmetric makes layersCollide give the same answer in either order.
  auto set = [&](int a, int b) {
    if (collide) {
      layerMasks_[a] |= 1u << b;
    } else {
      layerMasks_[a] &= ~(1u << b);
    }
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Existing proxies keep their old masks: put everything in again.
  std::vector<RigidBody*> bodies = bodies_;
  for (RigidBody* b : bodies) reinsertBody(*b);
  std::vector<Collider*> shapes = standalone_;
  // Taking a shape out and adding it again edits standalone_, which is why the loop runs over a
  // copy.
  for (Collider* c : shapes) c->reinsert();
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return (layerMasks_[layerA] >> layerB) & 1u;
}

// Layer 3 gives the group bit 8. A layer outside 0..31 is clamped, so 40 counts as 31, since a
// shift by 32 or more would be undefined.
int PhysicsWorld::filterGroup(int layer) const {
  return static_cast<int>(1u << std::clamp(layer, 0, kLayerCount - 1));
}
int PhysicsWorld::filterMask(int layer) const {
  return static_cast<int>(layerMasks_[std::clamp(layer, 0, kLayerCount - 1)]);
}

// ---------------------------------------------------------------- ignoring pairs

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto key = pairKey(a, b);
  if (!ignore) {
    // The pair was not ignored, so no proxy needs refreshing.
    if (ignoredPairs_.erase(key) == 0) return;
    // Pairs refused before are offered again once proxies are re-inserted.
    if (a.attachedBody_ && !a.isTrigger()) {
      // A solid shape on a body has no proxy of its own, so the whole body goes out and in.
      // Re-inserting one side is enough, because the new proxy is tested against everything it
      // overlaps.
      reinsertBody(*a.attachedBody_);
    } else {
      a.reinsert();
    }
    return;
  }
  // The key is stored even when a shape is not in the world yet; the filter then applies it once
  // both are added.
  if (!ignoredPairs_.insert(key).second) return;
  // The filter only sees new pairs: drop an existing one from the cache, with its manifold.
  auto proxyOf = [](Collider& c) -> btBroadphaseProxy* {
    if (!c.inPhysicsWorld()) return nullptr;
    // This test comes before the body's, because a trigger riding on a body has both and its pairs
    // hang on its own proxy.
    if (c.standalone_) return c.standalone_->getBroadphaseHandle();
    return c.attachedBody_ ? c.attachedBody_->body_->getBroadphaseHandle() : nullptr;
  };
  btBroadphaseProxy* pa = proxyOf(a);
  btBroadphaseProxy* pb = proxyOf(b);
  if (!pa || !pb) return;
  const ProxyOwner* oa = ownerOf(static_cast<const btCollisionObject*>(pa->m_clientObject));
  const ProxyOwner* ob = ownerOf(static_cast<const btCollisionObject*>(pb->m_clientObject));
  // The pair is dropped only if the filter now refuses it as a whole. A body with another shape
  // that may still touch the other side keeps it.
  if (oa && ob && !bullet_->filter.allowed(*oa, *ob))
    bullet_->world.getPairCache()->removeOverlappingPair(pa, pb, &bullet_->dispatcher);
}

bool PhysicsWorld::isIgnoring(const Collider& a, const Collider& b) const {
  return ignoredPairs_.contains(pairKey(a, b));
}

void PhysicsWorld::forgetCollider(const Collider& collider) {
  // A shape's key can stand first or second in a pair, so the whole set is walked.
  std::uint64_t k = keyOf(collider);
  std::erase_if(ignoredPairs_, [&](const auto& p) { return p.first == k || p.second == k; });
}

// ---------------------------------------------------------------- membership

namespace {

// Mirrored axes count by their size, and a sphere takes its largest axis so that it stays round:
// scale (1, -3, 2) becomes (3, 3, 3).
glm::vec3 shapeScale(const Collider& c) {
  glm::vec3 scale = glm::abs(c.object().transform().lossyScale());
  if (c.kind() == ShapeKind::Sphere) scale = glm::vec3(std::max({scale.x, scale.y, scale.z}));
  return scale;
}

// Where a shape sits in its body's frame.
void poseInBody(const RigidBody& body, const Collider& c, const glm::vec3& scale, glm::vec3& position,
                glm::quat& rotation) {
  const Object& o = c.object();
  if (&o == &body.object()) {
    position = c.settings().center * scale;
    // An exact identity, with no rounding from multiplying a rotation by its inverse.
    // syncBodyChildren compares poses exactly, so rounding could pass for movement.
    rotation = glm::quat(1, 0, 0, 0);
    return;
  }
  // The body's frame has position and rotation but no scale, so the world offset is only turned
  // back. With an unrotated body at (1, 0, 0), a shape centre at (3, 0, 0) lands at (2, 0, 0).
  glm::quat bodyRot = body.object().transform().rotation();
  position = glm::inverse(bodyRot) *
             (o.transform().transformPoint(c.settings().center) - body.object().transform().position());
  rotation = glm::inverse(bodyRot) * o.transform().rotation();
}

}  // namespace

// The nearest body wins, starting at the shape's own object. A body that is leaving, or that this
// world does not hold, is passed over in favour of one further up.
RigidBody* PhysicsWorld::findBodyFor(const Collider& collider) const {
  for (Object* o = &collider.object(); o; o = o->parent()) {
    RigidBody* body = o->get<RigidBody>();
    if (body && body->physics_ == this && !body->leaving_) return body;
  }
  return nullptr;
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  RigidBody* body = findBodyFor(c);
  c.attachedBody_ = body;
  // Solid shapes join the body's compound and get no collision object. Triggers can't, because the
  // flag that turns contact response off applies to a whole collision object.
  if (body && !c.isTrigger()) {
    body->colliders_.push_back(&c);
    rebuildBodyShape(*body);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape_.get());
  object->setUserPointer(&c.owner_);
  int flags = 0;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;  // rides with its body's object
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object->setCollisionFlags(flags);
  object->setRestitution(c.material().bounciness);
  object->setFriction(c.material().friction);
  c.standalone_ = std::move(object);
  // NaN differs from every value, itself included, so the scale comparison in syncStandalone is
  // bound to see a change.
  c.appliedScale_ = glm::vec3(std::nanf(""));  // forces the first sync to place it
  c.appliedStamp_ = 0;
  // The pose has to be set before the object is added, since Bullet computes its broadphase box
  // from it on insertion.
  syncStandalone(c);
  int layer = c.object().layer();
  bullet_->world.addCollisionObject(c.standalone_.get(), filterGroup(layer), filterMask(layer));
  standalone_.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.physics_ != this) return;
  if (c.standalone_) {
    // Bullet holds a raw pointer to the object, so it must leave the world before it is freed.
    bullet_->world.removeCollisionObject(c.standalone_.get());
    c.standalone_.reset();
    std::erase(standalone_, &c);
  } else if (RigidBody* body = c.attachedBody_) {
    std::erase(body->colliders_, &c);
    // A leaving body is taken out right after its shapes, so rebuilding it for each one would be
    // wasted work.
    if (!body->leaving_) rebuildBodyShape(*body);
  }
  c.attachedBody_ = nullptr;
  c.physics_ = nullptr;
}

void PhysicsWorld::reattachColliders(const std::vector<Collider*>& colliders) {
  for (Collider* c : colliders) removeCollider(*c);
  for (Collider* c : colliders) addCollider(*c);
}

void PhysicsWorld::insertBodyObject(RigidBody& b) {
  Object& o = b.object();
  btTransform pose = toBt(o.transform().position(), o.transform().rotation());
  b.body_->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between this pose and the world pose.
  // Setting both alike keeps placing the body from counting as motion.
  b.body_->setInterpolationWorldTransform(pose);
  b.body_->setInterpolationLinearVelocity(b.body_->getLinearVelocity());
  b.body_->setInterpolationAngularVelocity(b.body_->getAngularVelocity());
  // Recording the pose here keeps the next syncBeforeStep from taking the insertion for a
  // teleport.
  b.writtenPosition_ = o.transform().position();
  b.writtenRotation_ = o.transform().rotation();
  b.applyMassAndFlags(gravity_);
  // Bullet keeps one material per collision object, so the first shape's values stand for the
  // whole body. A body with no shapes gets the defaults of PhysicsMaterial.
  b.body_->setRestitution(b.colliders_.empty() ? 0.0f : b.colliders_[0]->material().bounciness);
  b.body_->setFriction(b.colliders_.empty() ? 0.6f : b.colliders_[0]->material().friction);
  int layer = o.layer();
  bullet_->world.addRigidBody(b.body_.get(), filterGroup(layer), filterMask(layer));
  // addRigidBody resets the gravity of bodies that use it; honour the switch.
  if (!b.useGravity()) b.body_->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::addBody(RigidBody& b) {
  if (b.physics_) return;
  // findBodyFor accepts only bodies that belong to this world and are not leaving, so both fields
  // must be set before the shapes are looked up below.
  b.physics_ = this;
  b.leaving_ = false;
  b.body_->clearForces();
  insertBodyObject(b);
  bodies_.push_back(&b);
  // Shapes of this object and its children now move with this body. Only shapes under the body's
  // object can, so the others are passed over by a walk up their parents before the body lookup.
  const Object& owner = b.object();
  auto under = [&owner](const Collider& c) {
    for (const Object* o = &c.object(); o; o = o->parent())
      if (o == &owner) return true;
    return false;
  };
  // Shapes are gathered first and moved afterwards, because moving them edits the lists walked
  // here. A shape with a nearer body of its own stays with that body.
  std::vector<Collider*> moving;
  for (Collider* c : standalone_)
    if (under(*c) && findBodyFor(*c) == &b) moving.push_back(c);
  for (RigidBody* other : bodies_)
    if (other != &b)
      for (Collider* c : other->colliders_)
        if (under(*c) && findBodyFor(*c) == &b) moving.push_back(c);
  reattachColliders(moving);
  if (moving.empty()) rebuildBodyShape(b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
  if (b.physics_ != this) return;
  // Set first: it stops removeCollider from rebuilding this body and findBodyFor from choosing it
  // again.
  b.leaving_ = true;
  // A copy, since removeCollider empties the original. The body's triggers are not in that list
  // and are picked out of standalone_ by their attached body.
  std::vector<Collider*> orphans = b.colliders_;
  for (Collider* c : standalone_)
    if (c->attachedBody_ == &b) orphans.push_back(c);
  for (Collider* c : orphans) removeCollider(*c);
  bullet_->world.removeRigidBody(b.body_.get());
  std::erase(bodies_, &b);
  b.physics_ = nullptr;
  // The shapes fall back to a body further up, or become static.
  for (Collider* c : orphans) addCollider(*c);
}

void PhysicsWorld::reinsertBody(RigidBody& b) {
  if (b.physics_ != this) return;
  bullet_->world.removeRigidBody(b.body_.get());
  insertBodyObject(b);
}

void PhysicsWorld::rebuildBodyShape(RigidBody& b) {
  bool inWorld = b.body_->getBroadphaseHandle() != nullptr;
  // The body leaves the world while its shape changes, so pairs and contacts computed for the old
  // shape go with it. insertBodyObject then sets mass and material for the new set.
  if (inWorld) bullet_->world.removeRigidBody(b.body_.get());
  auto compound = std::make_unique<btCompoundShape>();
  // One centred shape on the body's own object is used as it is: cheaper, and exact.
  b.direct_ = b.colliders_.size() == 1 && &b.colliders_[0]->object() == &b.object() &&
              b.colliders_[0]->settings().center == glm::vec3(0.0f);
  // Children are added in the order of colliders_, so child i is colliders_[i]. Contact lookup,
  // ray hits and syncBodyChildren all rely on that match.
  for (Collider* c : b.colliders_) {
    glm::vec3 scale = shapeScale(*c);
    c->shape_->setLocalScaling(toBt(scale));
    c->appliedScale_ = scale;
    glm::vec3 local;
    glm::quat localRot;
    poseInBody(b, *c, scale, local, localRot);
    c->appliedPosition_ = local;
    c->appliedRotation_ = localRot;
    compound->addChildShape(toBt(local, localRot), c->shape_.get());
  }
  // The body is pointed at its new shape before the next line frees the old compound.
  b.body_->setCollisionShape(b.direct_ ? b.colliders_[0]->shape_.get() : compound.get());
  b.compound_ = std::move(compound);
  if (inWorld) insertBodyObject(b);
}

// No list here records particles, so the caller keeps ownership and has to call removeParticle
// before freeing the object.
void PhysicsWorld::addParticle(btCollisionObject& particle, int layer) {
  bullet_->world.addCollisionObject(&particle, filterGroup(layer), filterMask(layer));
}

void PhysicsWorld::removeParticle(btCollisionObject& particle) {
  bullet_->world.removeCollisionObject(&particle);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::syncStandalone(Collider& c) {
  Object& o = c.object();
  // Nothing at or above the object moved since the last sync: the shape's pose is still right.
  const std::uint64_t stamp = o.transform().worldStamp();
  if (stamp == c.appliedStamp_) return;
  c.appliedStamp_ = stamp;
  glm::vec3 scale = shapeScale(c);
  glm::vec3 position = o.transform().transformPoint(c.settings().center);
  glm::quat rotation = o.transform().rotation();
  bool scaled = scale != c.appliedScale_;
  // The stamp can change while the pose ends up the same, for instance after a move there and
  // back; then Bullet has nothing to update.
  if (!scaled && position == c.appliedPosition_ && rotation == c.appliedRotation_) return;
  if (scaled) {
    c.shape_->setLocalScaling(toBt(scale));
    c.appliedScale_ = scale;
  }
  c.appliedPosition_ = position;
  c.appliedRotation_ = rotation;
  c.standalone_->setWorldTransform(toBt(position, rotation));
  // During addCollider the object has no proxy yet, so there is no box to refresh.
  if (c.standalone_->getBroadphaseHandle()) bullet_->world.updateSingleAabb(c.standalone_.get());
}

void PhysicsWorld::syncBodyChildren(RigidBody& b) {
  if (b.colliders_.empty()) return;
  bool changed = false;
  for (std::size_t i = 0; i < b.colliders_.size(); ++i) {
    Collider& c = *b.colliders_[i];
    glm::vec3 scale = shapeScale(c);
    glm::vec3 local;
    glm::quat localRot;
    poseInBody(b, c, scale, local, localRot);
    if (scale != c.appliedScale_) {
      c.shape_->setLocalScaling(toBt(scale));
      c.appliedScale_ = scale;
      changed = true;
    }
    if (local != c.appliedPosition_ || localRot != c.appliedRotation_) {
      c.appliedPosition_ = local;
      c.appliedRotation_ = localRot;
      // The false puts off recomputing the compound's bounds, which is then done once after the
      // loop instead of for each moved child.
      b.compound_->updateChildTransform(int(i), toBt(local, localRot), false);
      changed = true;
    }
  }
  if (changed) {
    if (!b.direct_) b.compound_->recalculateLocalAabb();
    bullet_->world.updateSingleAabb(b.body_.get());
  }
}

void PhysicsWorld::syncBeforeStep() {
  for (RigidBody* b : bodies_) {
    Transform& t = b->object().transform();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    if (b->isKinematic()) {
      // Bullet derives the wall's velocity from the last pose and this one, so it pushes.
      b->body_->setWorldTransform(toBt(position, rotation));
    } else if (position != b->writtenPosition_ || rotation != b->writtenRotation_) {
      // Game code moved the object: a teleport, velocities kept.
      btTransform pose = toBt(position, rotation);
      b->body_->setWorldTransform(pose);
      b->body_->setInterpolationWorldTransform(pose);
      b->body_->activate(true);
      b->writtenPosition_ = position;
      b->writtenRotation_ = rotation;
    }
    // Runs after the body's pose is set, because the world box refreshed in there is computed from
    // that pose.
    syncBodyChildren(*b);
    // Saved before the solver changes it: the tracker reports the speed of impact, not the speed
    // after the bounce.
    b->preStepVelocity_ = b->isKinematic() ? glm::vec3(0.0f) : b->velocity();
    // Taken after any teleport, so the volume sweep covers the step's own motion and not the jump.
    b->preStepPosition_ = position;
    b->preStepRotation_ = rotation;
  }
  for (Collider* c : standalone_) syncStandalone(*c);
}

void PhysicsWorld::writeBack() {
  for (RigidBody* b : bodies_) {
    if (b->isKinematic()) continue;
    // A sleeping body has not moved, and skipping it leaves its object's transform untouched.
    if (b->isSleeping()) continue;
    const btTransform& pose = b->body_->getWorldTransform();
    Transform& t = b->object().transform();
    t.setPosition(toGlm(pose.getOrigin()));
    t.setRotation(toGlm(pose.getRotation()));
    // Read back from the transform instead of copied from Bullet, because a trip through parent
    // transforms can round the values. syncBeforeStep compares exactly and would take the
    // difference for a teleport.
    b->writtenPosition_ = t.position();
    b->writtenRotation_ = t.rotation();
  }
}

void PhysicsWorld::fixedStep(double dt) {
  syncBeforeStep();
  bullet_->world.stepSimulation(btScalar(dt), 0);  // exactly one step of dt
  ++steps_;
  writeBack();
  // Comes last because callbacks may add or remove bodies. The sweep is an argument, so it
  // finishes before the first callback, and it needs the poses the step has just produced.
  contacts_->update(bullet_->dispatcher, sweepThroughVolumes());
}

namespace {

// Every trigger volume a body's shape crossed on its way through the step.
struct VolumeSweep : btCollisionWorld::ConvexResultCallback {
  VolumeSweep(const PairFilter& f, const ProxyOwner& b) : filter(f), body(b) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    const ProxyOwner* o = ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // The filter also rules out the body's own triggers and ignored pairs, so the sweep reports
    // nothing that an ordinary overlap would not.
    return o && o->kind == ProxyOwner::Kind::Collider && o->collider->isTrigger() && filter.allowed(body, *o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (const ProxyOwner* o = ownerOf(r.m_hitCollisionObject)) volumes.push_back(o->collider);
    return m_closestHitFraction;  // stays 1: every volume on the path counts
  }

  const PairFilter& filter;
  const ProxyOwner& body;
  std::vector<Collider*> volumes;
};

}  // namespace

// Volumes are only seen where a step ends, so a ball crossing a thin one (or only grazing one)
// between two step ends would slip through unseen: sweep the path of every moving body with one
// convex shape (the ball) and hand the tracker the volumes it crossed.
std::vector<std::pair<Collider*, Collider*>> PhysicsWorld::sweepThroughVolumes() const {
  std::vector<std::pair<Collider*, Collider*>> crossed;
  for (RigidBody* b : bodies_) {
    // Only a direct body qualifies: its single shape sits exactly at the body's pose, so the
    // body's path is the shape's path and colliders_[0] is the shape to name.
    if (b->isKinematic() || b->isSleeping() || !b->direct_ || b->colliders_.empty()) continue;
    btCollisionShape* shape = b->body_->getCollisionShape();
    if (!shape || !shape->isConvex()) continue;
    const btTransform& to = b->body_->getWorldTransform();
    btTransform from = toBt(b->preStepPosition_, b->preStepRotation_);
    // The limit is on squared length, so moves shorter than 0.0001 units are skipped: 0.00005
    // squared is 2.5e-9.
    if ((to.getOrigin() - from.getOrigin()).length2() < 1e-8f) continue;
    VolumeSweep sweep(bullet_->filter, b->owner_);
    // The sweep has no proxy of its own and borrows the body's layer bits, so layers that do not
    // collide are skipped here too.
    sweep.m_collisionFilterGroup = b->body_->getBroadphaseHandle()->m_collisionFilterGroup;
    sweep.m_collisionFilterMask = b->body_->getBroadphaseHandle()->m_collisionFilterMask;
    bullet_->world.convexSweepTest(static_cast<btConvexShape*>(shape), from, to, sweep);
    // The shape comes first and the volume second. A volume that also has contact points is no
    // problem, since the tracker merges both under one key.
    for (Collider* v : sweep.volumes) crossed.emplace_back(b->colliders_[0], v);
  }
  return crossed;
}

std::size_t PhysicsWorld::contactPairCount() const {
  return contacts_->pairCount();
}

// ---------------------------------------------------------------- queries

namespace {

// Finds the nearest hit and the shape behind it, testing the query's layers and trigger switch per
// shape, since one body may carry shapes on several layers.
struct FirstHit : btCollisionWorld::ClosestRayResultCallback {
  FirstHit(const btVector3& from, const btVector3& to, const RaycastQuery& q)
      : ClosestRayResultCallback(from, to), query(q) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ProxyOwner* o = ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!o || o->kind == ProxyOwner::Kind::Particle) return false;
    if (o->kind == ProxyOwner::Kind::Collider) return accepts(*o->collider);
    return !o->body->colliders().empty();  // shapes of a body are checked one by one below
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ProxyOwner* o = ownerOf(r.m_collisionObject);
    Collider* c = nullptr;
    if (o && o->kind == ProxyOwner::Kind::Collider) c = o->collider;
    if (o && o->kind == ProxyOwner::Kind::Body) {
      // For a compound Bullet puts the child's index in m_triangleIndex. A body using its shape
      // directly has no shape info, and 0 then picks its one shape.
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      const auto& shapes = o->body->colliders();
      if (child >= 0 && std::size_t(child) < shapes.size()) c = shapes[std::size_t(child)];
    }
    // Returning the fraction unchanged keeps the ray at its present length, so a refused shape
    // does not hide what lies behind it.
    if (!c || !accepts(*c)) return m_closestHitFraction;
    // Each accepted hit shortens the ray, so the last shape stored is the nearest one.
    hitCollider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  bool accepts(const Collider& c) const {
    if (c.isTrigger() && !query.hitTriggers) return false;
    int layer = std::clamp(c.object().layer(), 0, kLayerCount - 1);
    // With layerMask 4 only layer 2 passes, since 4 >> 2 leaves the low bit set.
    return (query.layerMask >> layer) & 1u;
  }

  const RaycastQuery& query;
  Collider* hitCollider = nullptr;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, const RaycastQuery& query) const {
  float length = glm::length(ray.direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(length > 0.0f) || !std::isfinite(length) || !(query.maxDistance > 0.0f)) return std::nullopt;
  constexpr float kLongestRay = 1e6f;
  // The default distance is infinite and can't give an end point: infinity times a zero direction
  // component is NaN. The cap keeps the end finite.
  float reach = std::min(query.maxDistance, kLongestRay);
  glm::vec3 dir = ray.direction / length;
  btVector3 from = toBt(ray.origin);
  btVector3 to = toBt(ray.origin + dir * reach);
  FirstHit hit(from, to, query);
  bullet_->world.rayTest(from, to, hit);
  if (!hit.hasHit() || !hit.hitCollider) return std::nullopt;
  RaycastHit out;
  out.collider = hit.hitCollider;
  out.object = &hit.hitCollider->object();
  out.point = toGlm(hit.m_hitPointWorld);
  out.normal = toGlm(hit.m_hitNormalWorld.normalized());
  // The fraction runs along the capped ray, so 0.25 of a reach of 40 is a distance of 10, whatever
  // the length of the direction passed in.
  out.distance = hit.m_closestHitFraction * reach;
  return out;
}

}  // namespace vandrel::engine
