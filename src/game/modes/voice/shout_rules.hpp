#pragma once
// The arithmetic of a shout, apart from the scene: how loud the microphone is, which band a
// loudness kicks with, when a shout is over, and how the bar shows it.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace vandrel::game {

// One loudness band: a shout strictly between VoiceLow and VoiceHigh kicks with its strengths.
struct ShootLimit {
  float VoiceLow = 0.0f;
  float VoiceHigh = 0.0f;
  float ShootSpeed = 0.0f;
  float HeightPower = 0.0f;
};

// Samples measured per frame, and the loudness at which the bar is full.
inline constexpr std::size_t kLevelSamples = 256;
inline constexpr float kFullBarLoudness = 13.0f;
// How far below its peak a shout may fall before it counts as over.
inline constexpr float kShoutDrop = 5.0f;

// The first band holding the loudness (bands may overlap: one shout is one kick).
std::optional<std::size_t> bandFor(const std::vector<ShootLimit>& bands, float loudness);

// The mean magnitude of the samples times the gain; no samples is silence.
float levelOf(std::span<const float> samples, float sensitivity);

// The bar's colour for a fill amount, blended from the empty colour to the full one.
glm::vec4 barColour(const glm::vec4& empty, const glm::vec4& full, float fill);

// The peak of one shout and the time since it passed 1. step() takes a frame's level and returns
// the loudness to kick with once the shout has dropped from its peak or lasted secScream.
class ShoutPeak {
 public:
  std::optional<float> step(float level, double frameSeconds, float secScream);
  float loudness() const { return loudness_; }
  double seconds() const { return seconds_; }

 private:
  float loudness_ = 0.0f;
  double seconds_ = 0.0;
};

}  // namespace vandrel::game
