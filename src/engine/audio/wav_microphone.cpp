/*
 * Plays a clip back as microphone input. The constructor averages the channels into one mono
 * buffer, open sets the step between file and recording rates and rewinds, and each capture
 * continues from the cursor the last one left, so successive blocks join without a gap.
 */
#include "engine/audio/wav_microphone.hpp"

#include "engine/audio/wav_file.hpp"

namespace vandrel::engine {

WavMicrophone::WavMicrophone(const SoundClip& recording, double startDelaySeconds)
    : rate_(recording.sampleRate), delay_(startDelaySeconds > 0.0 ? startDelaySeconds : 0.0) {
  std::size_t frames = recording.frameCount();
  mono_.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0.0f;
    for (int c = 0; c < recording.channels; ++c) sum += recording.at(i, c);
    mono_[i] = recording.channels > 0 ? sum / float(recording.channels) : 0.0f;
  }
}

Result<std::unique_ptr<WavMicrophone>> WavMicrophone::fromFile(const std::string& path,
                                                               double startDelaySeconds) {
  auto read = readWavFile(path);
  if (!read.ok()) return fail(read.error());
  const SoundClip& clip = read.value();
  if (clip.frameCount() == 0) return fail(path + ": the file holds no samples");
  return std::make_unique<WavMicrophone>(clip, startDelaySeconds);
}

bool WavMicrophone::open(int sampleRate) {
  // A 48000 Hz file recorded at 16000 Hz moves 3 file frames per output frame.
  step_ = double(rate_) / sampleRate;
  cursor_ = 0.0;
  return true;
}

void WavMicrophone::capture(std::span<float> out) {
  const double end = double(mono_.size());
  for (float& v : out) {
    if (cursor_ >= end) {
      v = 0.0f;
      continue;
    }
    auto i = static_cast<std::size_t>(cursor_);
    float t = float(cursor_ - double(i));
    // The last sample fades toward zero: at step 0.5, samples 1.0 and 0.5 come out as 1.0, 0.75,
    // 0.5, 0.25, then silence.
    float next = i + 1 < mono_.size() ? mono_[i + 1] : 0.0f;
    v = mono_[i] * (1.0f - t) + next * t;
    cursor_ += step_;
  }
}

}  // namespace vandrel::engine
