#pragma once
// A piece of sound in memory: interleaved float samples in [-1, 1] at a sample rate.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vandrel::engine {

struct SoundClip {
  std::string name;
  int channels = 1;  // 1 or 2
  int sampleRate = 44100;
  std::vector<float> samples;  // frames x channels, interleaved

  std::size_t frameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double lengthSeconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0.0; }
  // The sample of one channel of one frame; a mono clip answers every channel, a frame out of range 0.
  float at(std::size_t frame, int channel) const;
};

// Sources and templates share clips and only read them; the one clip that changes while it plays
// is a microphone's recording buffer, which its microphone writes.
using ClipRef = std::shared_ptr<const SoundClip>;

}  // namespace vandrel::engine
