#pragma once
// Where the mixed sound goes. The audio system hands over one block of interleaved stereo frames
// per game frame; the windowed game plays them through the sound device, the headless twin keeps
// silent and is handed nothing, since nobody listens. Playback advances by the frame clock either
// way, so sounds end on time without a device.

#include <cstddef>
#include <span>
#include <vector>

namespace vandrel::engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int sampleRate() const = 0;
  // False for an output that nobody hears: then nothing is mixed or written.
  virtual bool listens() const { return true; }
  // Frames of this game frame: left, right, left, right...
  virtual void write(std::span<const float> stereoFrames) = 0;
};

// Silent output of the headless twin (and of a window without a sound device): nobody listens.
class NullOutput : public AudioOutput {
 public:
  explicit NullOutput(int sampleRate = 44100) : rate_(sampleRate) {}
  int sampleRate() const override { return rate_; }
  bool listens() const override { return false; }
  void write(std::span<const float>) override {}

 private:
  int rate_;
};

// Keeps every frame it is given, for tests that listen to the mix.
class CaptureOutput : public AudioOutput {
 public:
  explicit CaptureOutput(int sampleRate = 44100) : rate_(sampleRate) {}
  int sampleRate() const override { return rate_; }
  void write(std::span<const float> stereoFrames) override {
    samples_.insert(samples_.end(), stereoFrames.begin(), stereoFrames.end());
  }
  const std::vector<float>& samples() const { return samples_; }
  void clear() { samples_.clear(); }

 private:
  int rate_;
  std::vector<float> samples_;
};

}  // namespace vandrel::engine
