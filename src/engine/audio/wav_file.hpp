#pragma once
// Reading and writing RIFF/WAVE files: 16-bit PCM and 32-bit float, mono or stereo.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "engine/audio/sound_clip.hpp"

namespace vandrel::engine {

// The decoded clip, or a message saying what is wrong with the bytes.
Result<SoundClip> parseWav(std::span<const std::uint8_t> bytes);
// The same for a file; a missing, unreadable or oversized file is an error too.
Result<SoundClip> readWavFile(const std::string& path);
// A 16-bit PCM file of the clip (samples clamped to [-1, 1]).
std::vector<std::uint8_t> encodeWav16(const SoundClip& clip);

}  // namespace vandrel::engine
