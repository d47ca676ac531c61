#pragma once
// A particle effect, simulated so that the renderer only draws it: a burst at the start and/or a
// steady rate, each particle flying from the emitter in a cone around its forward axis with a
// start speed, size and colour, fading out over its lifetime. Runs in game time.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace vandrel::engine {

struct ParticleSettings {
  float duration = 1.0f;       // seconds of emission per play
  bool loop = false;           // emission starts over after duration
  bool playOnCreate = true;    // plays whenever the emitter becomes active and enabled
  int burstCount = 0;          // particles at the start of each play (and of each loop)
  float ratePerSecond = 0.0f;  // particles emitted steadily while playing
  float lifetime = 1.0f;       // seconds each particle lives
  float startSize = 0.2f;
  float startSpeed = 3.0f;
  glm::vec4 startColour{1.0f};
  float coneAngle = 25.0f;  // degrees from the forward axis; 180 sprays in every direction
  float gravity = 0.0f;     // multiples of the standard 9.81 downwards
  bool fadeOut = true;      // alpha falls to 0 over the lifetime
  std::size_t maxParticles = 500;
  bool destroyWhenDone = false;  // destroys the object once emission ended and every particle died
};

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.2f;
  glm::vec4 colour{1.0f};
};

class ParticleEmitter : public Component {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(ParticleSettings settings) : settings_(settings) {}

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  // New particles take these; particles already flying keep theirs.
  void setStartColour(const glm::vec4& colour) { settings_.startColour = colour; }
  void setStartSize(float size) { settings_.startSize = size; }
  void setLifetime(float seconds) { settings_.lifetime = seconds; }
  void setStartSpeed(float speed) { settings_.startSpeed = speed; }

  void play();
  // Ends emission; flying particles live out their lives (or vanish with clear).
  void stop(bool clear = false);
  void emit(int count);
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still flying.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t emittedTotal() const { return emittedTotal_; }

  // Moves the effect on by game seconds.
  void advance(double seconds);

  void onEnable() override;
  void onUpdate() override;

 private:
  void spawn();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  double elapsed_ = 0.0;
  double rateDebt_ = 0.0;
  std::size_t emittedTotal_ = 0;
};

}  // namespace vandrel::engine
