/*
 * Simulates particles on the CPU: each update ages, moves and removes the flying ones, then emits
 * those due, so a new particle first moves on the following update. Bursts and steady emission
 * both go through emit(), which stops at maxParticles. play() restarts the clock and the rate debt
 * that advance() carries between updates.
 */
#include "engine/scene3d/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"

namespace vandrel::engine {
namespace {
constexpr float kGravity = 9.81f;
}

void ParticleEmitter::play() {
  emitting_ = true;
  elapsed_ = 0.0;
  rateDebt_ = 0.0;
  emit(settings_.burstCount);
}

void ParticleEmitter::stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::emit(int count) {
  for (int i = 0; i < count && particles_.size() < settings_.maxParticles; ++i) spawn();
}

void ParticleEmitter::spawn() {
  base::Random& random = world().random();
  // A direction inside the cone around forward: uniform angle around the axis, then tilt.
  float maxTilt = glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f));
  // Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cone's
  // cap instead of crowding them around the axis.
  float cosTilt = 1.0f - random.value() * (1.0f - std::cos(maxTilt));
  float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
  float around = random.range(0.0f, 6.2831853f);
  glm::vec3 local(sinTilt * std::cos(around), sinTilt * std::sin(around), cosTilt);
  Particle p;
  p.position = transform().position();
  p.velocity = transform().rotation() * local * settings_.startSpeed;
  p.lifetime = settings_.lifetime > 0.0f ? settings_.lifetime : 0.0f;
  p.size = settings_.startSize;
  p.colour = settings_.startColour;
  particles_.push_back(p);
  ++emittedTotal_;
}

void ParticleEmitter::advance(double seconds) {
  if (seconds <= 0.0) return;
  float dt = static_cast<float>(seconds);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings_.gravity * kGravity * dt;
    p.position += p.velocity * dt;
    if (settings_.fadeOut && p.lifetime > 0.0f)
      p.colour.a = settings_.startColour.a * std::max(0.0f, 1.0f - p.age / p.lifetime);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    double before = elapsed_;
    elapsed_ += seconds;
    double duration = settings_.duration;
    // Without looping, only the part of the step inside the duration counts: with duration 1, a
    // step from 0.9 to 1.1 adds 0.1 seconds.
    double activeSeconds =
        settings_.loop ? seconds : std::min(elapsed_, duration) - std::min(before, duration);
    rateDebt_ += std::max(0.0, activeSeconds) * settings_.ratePerSecond;
    // Whole particles are emitted and the fraction is carried over: 2.5 due gives 2 now and leaves
    // 0.5. The small addend keeps a sum rounded just below a whole number from losing a particle.
    auto due = static_cast<int>(std::floor(rateDebt_ + 1e-9));
    rateDebt_ -= due;
    emit(due);
    if (elapsed_ >= settings_.duration) {
      if (settings_.loop && settings_.duration > 0.0f) {
        elapsed_ = std::fmod(elapsed_, double(settings_.duration));
        emit(settings_.burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (settings_.destroyWhenDone && !isAlive()) world().destroy(object());
}

void ParticleEmitter::onEnable() {
  if (settings_.playOnCreate) play();
}

void ParticleEmitter::onUpdate() {
  advance(world().time().deltaTime);
}

}  // namespace vandrel::engine
