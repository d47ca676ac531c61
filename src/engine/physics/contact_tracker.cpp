#include "engine/physics/contact_tracker.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/colliding_particles.hpp"
#include "engine/physics/proxy_owner.hpp"
#include "engine/physics/rigid_body.hpp"

namespace vandrel::engine {

using namespace physics_detail;

namespace {

std::uint64_t keyOf(const Handle<Collider>& h) {
  return (std::uint64_t(h.rawIndex()) << 32) | h.rawGeneration();
}

const ProxyOwner* ownerOf(const btCollisionObject* o) {
  return o ? static_cast<const ProxyOwner*>(o->getUserPointer()) : nullptr;
}

// The shape a contact point belongs to on one side: a body's points carry the compound child.
Collider* shapeAt(const ProxyOwner& o, int childIndex) {
  if (o.kind == ProxyOwner::Kind::Collider) return o.collider;
  if (o.kind != ProxyOwner::Kind::Body) return nullptr;
  const auto& shapes = o.body->colliders();
  if (childIndex >= 0 && std::size_t(childIndex) < shapes.size()) return shapes[std::size_t(childIndex)];
  return shapes.size() == 1 ? shapes[0] : nullptr;
}

}  // namespace

// The velocity of a shape's body as the step began (kinematic and static shapes count as still).
glm::vec3 ContactTracker::velocityBefore(const Collider& c) {
  RigidBody* body = c.attachedBody();
  return body ? body->preStepVelocity_ : glm::vec3(0.0f);
}

namespace {

// Able to take part in contacts now: alive, in the physics world, its object active and not
// about to be destroyed.
bool live(const Collider* c) {
  return c && c->inPhysicsWorld() && c->object().activeInHierarchy() && !c->object().destroyQueued();
}

}  // namespace

std::size_t ContactTracker::KeyHash::operator()(const Key& k) const {
  return std::size_t(k.a * 0x9E3779B97F4A7C15ull) ^ std::size_t(k.b) ^ (k.trigger ? 0x5bd1e995u : 0u);
}

std::size_t ContactTracker::ParticleHitHash::operator()(const ParticleHit& h) const {
  std::uint64_t e = (std::uint64_t(h.emitter.rawIndex()) << 32) | h.emitter.rawGeneration();
  return std::size_t(e * 0x9E3779B97F4A7C15ull) ^ std::size_t(h.particle * 0x85ebca6bu) ^
         std::size_t(keyOf(h.other));
}

void ContactTracker::collect(btDispatcher& dispatcher,
                             const std::vector<std::pair<Collider*, Collider*>>& crossed) {
  current_.clear();
  currentIndex_.clear();
  particleHits_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const ProxyOwner* o0 = ownerOf(manifold->getBody0());
    const ProxyOwner* o1 = ownerOf(manifold->getBody1());
    if (!o0 || !o1) continue;
    if (o0->kind == ProxyOwner::Kind::Particle || o1->kind == ProxyOwner::Kind::Particle) {
      const ProxyOwner& particle = o0->kind == ProxyOwner::Kind::Particle ? *o0 : *o1;
      const ProxyOwner& other = o0->kind == ProxyOwner::Kind::Particle ? *o1 : *o0;
      for (int p = 0; p < points; ++p) {
        const btManifoldPoint& pt = manifold->getContactPoint(p);
        if (pt.getDistance() > 0.0f) continue;
        int childIndex = &other == o0 ? pt.m_index0 : pt.m_index1;
        if (Collider* c = shapeAt(other, childIndex)) {
          particleHits_.push_back({particle.emitter, particle.particle, c});
          break;
        }
      }
      continue;
    }
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      Collider* c0 = shapeAt(*o0, pt.m_index0);
      Collider* c1 = shapeAt(*o1, pt.m_index1);
      if (!c0 || !c1) continue;
      Handle<Collider> h0(c0), h1(c1);
      bool swap = keyOf(h1) < keyOf(h0);
      Key key{swap ? keyOf(h1) : keyOf(h0), swap ? keyOf(h0) : keyOf(h1), c0->isTrigger() || c1->isTrigger()};
      auto [it, added] = currentIndex_.try_emplace(key, current_.size());
      if (added) {
        Pair pair;
        pair.a = swap ? h1 : h0;
        pair.b = swap ? h0 : h1;
        pair.trigger = key.trigger;
        pair.deepest = pt.getDistance() + 1.0f;
        pair.relativeVelocity = velocityBefore(*pair.a.get()) - velocityBefore(*pair.b.get());
        current_.push_back(pair);
      }
      Pair& pair = current_[it->second];
      ++pair.points;
      float distance = pt.getDistance();
      // The solver works on the poses as the step began, so a fast or grazing ball can be
      // turned away by a point still a little apart: a point that carried an impulse touched.
      if (distance <= 0.0f || pt.getAppliedImpulse() > 0.0f) pair.touching = true;
      if (distance < pair.deepest) {
        pair.deepest = distance;
        // Bullet's normal points from body 1 toward body 0.
        glm::vec3 normal = toGlm(pt.m_normalWorldOnB);
        pair.point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        pair.normalOnB = swap ? -normal : normal;
      }
    }
  }
  // A volume crossed between two step ends touched in this step even with no point left.
  for (const auto& [shape, volume] : crossed) {
    Handle<Collider> h0(shape), h1(volume);
    bool swap = keyOf(h1) < keyOf(h0);
    Key key{swap ? keyOf(h1) : keyOf(h0), swap ? keyOf(h0) : keyOf(h1), true};
    auto [it, added] = currentIndex_.try_emplace(key, current_.size());
    if (added) {
      Pair pair;
      pair.a = swap ? h1 : h0;
      pair.b = swap ? h0 : h1;
      pair.trigger = true;
      pair.relativeVelocity = velocityBefore(*pair.a.get()) - velocityBefore(*pair.b.get());
      current_.push_back(pair);
    }
    current_[it->second].touching = true;
  }
  // A pair starts at a point at distance <= 0 and holds while its manifold keeps any point, so a
  // rolling ball does not flicker in and out.
  std::vector<Pair> kept;
  kept.reserve(current_.size());
  for (Pair& pair : current_) {
    Key key{keyOf(pair.a), keyOf(pair.b), pair.trigger};
    if (pair.touching || previousIndex_.contains(key)) kept.push_back(pair);
  }
  current_.swap(kept);
  currentIndex_.clear();
  for (std::size_t i = 0; i < current_.size(); ++i)
    currentIndex_.emplace(Key{keyOf(current_[i].a), keyOf(current_[i].b), current_[i].trigger}, i);
}

void ContactTracker::update(btDispatcher& dispatcher,
                            const std::vector<std::pair<Collider*, Collider*>>& crossed) {
  collect(dispatcher, crossed);
  // Callbacks may change the world; work on copies and re-check both sides before every call.
  std::vector<Pair> now = current_;
  std::vector<Pair> before = previous_;
  auto beforeIndex = previousIndex_;
  previous_ = current_;
  previousIndex_ = currentIndex_;
  for (const Pair& pair : now) {
    Key key{keyOf(pair.a), keyOf(pair.b), pair.trigger};
    deliver(pair, beforeIndex.contains(key) ? Phase::Stay : Phase::Enter);
  }
  for (const Pair& pair : before) {
    Key key{keyOf(pair.a), keyOf(pair.b), pair.trigger};
    if (!currentIndex_.contains(key)) deliver(pair, Phase::Exit);
  }
  deliverParticleHits();
}

void ContactTracker::deliver(const Pair& pair, Phase phase) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = (side == 0 ? pair.a : pair.b).get();
    Collider* other = (side == 0 ? pair.b : pair.a).get();
    if (!self || !other) return;  // a shape was freed: nothing to name, nothing to tell
    if (!live(self)) continue;
    // An exit still names a shape that was switched off; a shape about to be destroyed is never
    // reported again.
    if (phase == Phase::Exit ? other->object().destroyQueued() : !live(other)) continue;
    deliverSide(*self, other->object(), pair, side == 0, phase);
  }
}

void ContactTracker::deliverSide(Collider& self, Object& otherObject, const Pair& pair, bool selfIsA,
                                 Phase phase) {
  Handle<Collider> selfHandle(&self);
  Handle<Object> otherHandle(&otherObject);
  // The shape's object hears of it, and so does its body's object when the shape sits on a child.
  std::vector<Handle<Object>> receivers{self.object().handle()};
  if (RigidBody* body = self.attachedBody(); body && &body->object() != &self.object())
    receivers.push_back(body->object().handle());
  for (const Handle<Object>& receiverHandle : receivers) {
    Object* receiver = receiverHandle.get();
    if (!receiver) continue;
    std::vector<Handle<Component>> components;
    for (const auto& c : receiver->components()) components.emplace_back(c.get());
    for (const Handle<Component>& ch : components) {
      Component* component = ch.get();
      Object* other = otherHandle.get();
      Collider* me = selfHandle.get();
      // A switched-off component (a second shape kept off, say) hears nothing; the rest still do.
      if (component && !component->isActiveAndEnabled()) continue;
      if (!component || !other || !me || !live(me)) return;
      if (other->destroyQueued() || (phase != Phase::Exit && !other->activeInHierarchy())) return;
      if (pair.trigger) {
        switch (phase) {
          case Phase::Enter:
            guarded(component, "onTriggerEnter", [&] { component->onTriggerEnter(*other); });
            break;
          case Phase::Stay:
            guarded(component, "onTriggerStay", [&] { component->onTriggerStay(*other); });
            break;
          case Phase::Exit:
            guarded(component, "onTriggerExit", [&] { component->onTriggerExit(*other); });
            break;
        }
        continue;
      }
      Collision collision{*other, pair.point, selfIsA ? pair.normalOnB : -pair.normalOnB,
                          selfIsA ? pair.relativeVelocity : -pair.relativeVelocity};
      switch (phase) {
        case Phase::Enter:
          guarded(component, "onCollisionEnter", [&] { component->onCollisionEnter(collision); });
          break;
        case Phase::Stay:
          guarded(component, "onCollisionStay", [&] { component->onCollisionStay(collision); });
          break;
        case Phase::Exit:
          guarded(component, "onCollisionExit", [&] { component->onCollisionExit(collision); });
          break;
      }
    }
  }
}

void ContactTracker::deliverParticleHits() {
  for (auto& [hit, seen] : reportedHits_) seen = false;
  for (const ParticleHit& hit : particleHits_) {
    auto [it, added] = reportedHits_.try_emplace(hit, true);
    it->second = true;
    if (!added) continue;
    CollidingParticleEmitter* emitter = hit.emitter.get();
    Collider* other = hit.other.get();
    if (!emitter || !emitter->isActiveAndEnabled() || emitter->object().destroyQueued() || !live(other))
      continue;
    emitter->reportHit(hit.particle, other->object());
  }
  std::erase_if(reportedHits_, [](const auto& entry) { return !entry.second; });
}

}  // namespace vandrel::engine
