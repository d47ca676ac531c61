/*
 * Reads single samples out of interleaved storage.
 */
#include "engine/audio/sound_clip.hpp"

namespace vandrel::engine {

float SoundClip::at(std::size_t frame, int channel) const {
  if (frame >= frameCount()) return 0.0f;
  int c = channel < channels ? channel : 0;
  // In a stereo clip, frame 3 of channel 1 is samples[7].
  return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
}

}  // namespace vandrel::engine
