#pragma once
// Recording from a microphone into a buffer clip that a sound source can play. The audio system
// advances the microphone by the real frame time, so it fills at its rate while the game runs.
// A device implementation opens the device and delivers captured samples; the buffer, its write
// position and its looping live here.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.hpp"

namespace vandrel::engine {

class Microphone {
 public:
  virtual ~Microphone() = default;

  // Starts recording into a fresh mono buffer of lengthSeconds at sampleRate; with loop the
  // writing wraps around at the end, without it recording stops when the buffer is full.
  // Returns the buffer, or an empty ref (with a log line) when recording cannot start.
  ClipRef start(double lengthSeconds, int sampleRate, bool loop);
  void stop();
  bool isRecording() const { return recording_; }
  // True once the device has delivered its first samples after start.
  bool recordingStarted() const { return recording_ && delivered_ > 0; }
  // The next frame of the buffer to be written.
  std::size_t position() const { return writePos_; }
  // Copies buffer samples starting at offset, wrapping at the buffer's end; the count copied.
  std::size_t read(std::span<float> out, std::size_t offset) const;
  ClipRef clip() const { return buffer_; }

  // Runs the device for realSeconds of real time.
  void advance(double realSeconds);

 protected:
  // Opens the device for a rate; false (with the reason logged) when it cannot record.
  virtual bool open(int sampleRate) = 0;
  virtual void close() {}
  // The next captured samples, exactly out.size() of them.
  virtual void capture(std::span<float> out) = 0;
  // Real seconds between start and the first delivered samples.
  virtual double startDelay() const { return 0.0; }

 private:
  void write(std::span<const float> samples);

  std::shared_ptr<SoundClip> buffer_;
  bool recording_ = false;
  bool loop_ = false;
  int rate_ = 0;
  std::size_t writePos_ = 0;
  std::size_t delivered_ = 0;
  double delayLeft_ = 0.0;
  double frameDebt_ = 0.0;
  std::vector<float> scratch_;
};

// A device without a microphone: recording never starts.
class NullMicrophone : public Microphone {
 protected:
  bool open(int sampleRate) override;
  void capture(std::span<float> out) override;
};

}  // namespace vandrel::engine
