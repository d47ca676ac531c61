#pragma once
// Turns Bullet's contact manifolds into enter / stay / exit callbacks. The pairs of this step are
// diffed against the last step's, keyed by the two shapes' generation-checked handles, so objects
// may vanish between steps and callbacks may destroy or switch off either side.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.hpp"

class btDispatcher;

namespace vandrel::engine {

class Collider;
class Object;
class CollidingParticleEmitter;

class ContactTracker {
 public:
  // Reads this step's manifolds and the volumes that bodies crossed on their way through the
  // step (shape, volume), then delivers every callback.
  void update(btDispatcher& dispatcher, const std::vector<std::pair<Collider*, Collider*>>& crossed = {});
  std::size_t pairCount() const { return previous_.size(); }

 private:
  struct Pair {
    Handle<Collider> a, b;  // a has the lower handle key
    bool trigger = false;
    bool touching = false;  // some point at distance <= 0
    int points = 0;
    float deepest = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f, 1.0f, 0.0f};  // from b toward a
    glm::vec3 relativeVelocity{0.0f};       // a's velocity minus b's, before the step
  };
  struct Key {
    std::uint64_t a = 0, b = 0;
    bool trigger = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct ParticleHit {
    Handle<CollidingParticleEmitter> emitter;
    std::uint32_t particle = 0;
    Handle<Collider> other;
    bool operator==(const ParticleHit&) const = default;
  };
  struct ParticleHitHash {
    std::size_t operator()(const ParticleHit& h) const;
  };
  enum class Phase { Enter, Stay, Exit };

  static glm::vec3 velocityBefore(const Collider& c);
  void collect(btDispatcher& dispatcher, const std::vector<std::pair<Collider*, Collider*>>& crossed);
  void deliver(const Pair& pair, Phase phase);
  void deliverSide(Collider& self, Object& other, const Pair& pair, bool selfIsA, Phase phase);
  void deliverParticleHits();

  std::vector<Pair> current_, previous_;
  std::unordered_map<Key, std::size_t, KeyHash> currentIndex_, previousIndex_;
  std::vector<ParticleHit> particleHits_;
  std::unordered_map<ParticleHit, bool, ParticleHitHash> reportedHits_;  // value: seen this step
};

}  // namespace vandrel::engine
