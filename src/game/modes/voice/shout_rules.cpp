/*
 * Turns microphone-style samples into a level, follows the peak of a shout and finds the band it
 * falls in.
 */
#include "game/modes/voice/shout_rules.hpp"

#include <algorithm>
#include <cmath>

namespace vandrel::game {

std::optional<std::size_t> bandFor(const std::vector<ShootLimit>& bands, float loudness) {
  // Both bounds are exclusive, and the first match wins if bands overlap.
  for (std::size_t i = 0; i < bands.size(); ++i)
    if (bands[i].VoiceLow < loudness && loudness < bands[i].VoiceHigh) return i;
  return std::nullopt;
}

float levelOf(std::span<const float> samples, float sensitivity) {
  if (samples.empty()) return 0.0f;
  float sum = 0.0f;
  for (float s : samples) sum += std::fabs(s);
  // Samples 0.5 and -0.5 with sensitivity 10 give 5; without fabs they would cancel out.
  return sum / static_cast<float>(samples.size()) * sensitivity;
}

glm::vec4 barColour(const glm::vec4& empty, const glm::vec4& full, float fill) {
  // std::clamp would let a NaN through, so it becomes 0 first.
  const float t = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
  return empty + (full - empty) * t;
}

std::optional<float> ShoutPeak::step(float level, double frameSeconds, float secScream) {
  // Time counts only once the stored peak is above 1, so silence never runs out the limit.
  if (loudness_ > 1.0f) seconds_ += frameSeconds;
  if (level < loudness_ - kShoutDrop) return loudness_;
  if (level >= loudness_) loudness_ = level;
  if (seconds_ >= secScream) return loudness_;
  return std::nullopt;
}

}  // namespace vandrel::game
