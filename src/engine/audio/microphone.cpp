/*
 * Recording hands out its buffer at once and fills it in place, so whoever holds the clip sees
 * samples appear as time advances. Each advance turns real time into whole frames, captures them
 * into a scratch block and copies that into the buffer. Stopping closes the device but keeps the
 * buffer, so it can still be read.
 */
#include "engine/audio/microphone.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"

namespace vandrel::engine {
namespace {
constexpr double kMaxBufferSeconds = 60.0;  // at most about 46 MB at the highest rate
}

ClipRef Microphone::start(double lengthSeconds, int sampleRate, bool loop) {
  stop();
  // Written as a negation so that NaN is refused too. By now any earlier recording has already
  // been stopped.
  if (!(lengthSeconds > 0.0) || lengthSeconds > kMaxBufferSeconds || sampleRate < 1000 ||
      sampleRate > 192000) {
    base::logError("audio", "microphone: cannot record " + std::to_string(lengthSeconds) + " s at " +
                                std::to_string(sampleRate) + " Hz");
    return nullptr;
  }
  if (!open(sampleRate)) return nullptr;
  auto buffer = std::make_shared<SoundClip>();
  buffer->name = "Microphone";
  buffer->channels = 1;
  buffer->sampleRate = sampleRate;
  buffer->samples.assign(static_cast<std::size_t>(std::ceil(lengthSeconds * sampleRate)), 0.0f);
  buffer_ = std::move(buffer);
  recording_ = true;
  loop_ = loop;
  rate_ = sampleRate;
  writePos_ = 0;
  delivered_ = 0;
  delayLeft_ = startDelay();
  frameDebt_ = 0.0;
  return buffer_;
}

void Microphone::stop() {
  if (!recording_) return;
  recording_ = false;
  close();
}

std::size_t Microphone::read(std::span<float> out, std::size_t offset) const {
  if (!buffer_ || buffer_->samples.empty()) return 0;
  const auto& s = buffer_->samples;
  std::size_t n = std::min(out.size(), s.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = s[(offset + i) % s.size()];
  return n;
}

void Microphone::advance(double realSeconds) {
  if (!recording_ || realSeconds <= 0.0) return;
  if (delayLeft_ > 0.0) {
    double used = std::min(delayLeft_, realSeconds);
    delayLeft_ -= used;
    realSeconds -= used;
    if (realSeconds <= 0.0) return;
  }
  frameDebt_ += realSeconds * rate_;
  // Fractions of a frame carry over: 10.5 frames due gives 10 now and leaves 0.5 for the next
  // call. The small tolerance keeps a rounding error just below a whole number from losing a
  // frame, and the clamp below stops it from leaving a negative debt.
  auto frames = static_cast<std::size_t>(std::floor(frameDebt_ + 1e-6));
  frameDebt_ = std::max(0.0, frameDebt_ - double(frames));
  if (frames == 0) return;
  scratch_.resize(frames);
  capture(scratch_);
  write(scratch_);
}

void Microphone::write(std::span<const float> samples) {
  auto& s = buffer_->samples;
  for (float v : samples) {
    // Without looping, a buffer filled exactly to its end stops only when one more sample arrives.
    if (writePos_ >= s.size()) {
      if (!loop_) {
        stop();
        return;
      }
      writePos_ = 0;
    }
    s[writePos_++] = v;
    ++delivered_;
  }
  if (writePos_ >= s.size() && loop_) writePos_ = 0;
}

bool NullMicrophone::open(int /*sampleRate*/) {
  base::logWarning("audio", "microphone: this device has no microphone; recording did not start");
  return false;
}

void NullMicrophone::capture(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
}

}  // namespace vandrel::engine
