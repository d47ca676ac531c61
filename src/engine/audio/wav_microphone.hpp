#pragma once
// A microphone that "hears" a WAV file: after a short start delay it delivers the file's samples
// (channels mixed to mono, resampled to the recording rate) in real time, then silence once the
// file has run out, as a room would be after a shout. Used by tests and the runner's --mic-wav.

#include <memory>
#include <string>

#include "base/result.hpp"
#include "engine/audio/microphone.hpp"

namespace vandrel::engine {

class WavMicrophone : public Microphone {
 public:
  static constexpr double kDefaultStartDelay = 0.05;

  explicit WavMicrophone(const SoundClip& recording, double startDelaySeconds = kDefaultStartDelay);
  // The microphone, or a message naming the file and what is wrong with it.
  static Result<std::unique_ptr<WavMicrophone>> fromFile(const std::string& path,
                                                         double startDelaySeconds = kDefaultStartDelay);

  double fileSeconds() const { return rate_ > 0 ? double(mono_.size()) / rate_ : 0.0; }

 protected:
  bool open(int sampleRate) override;
  void capture(std::span<float> out) override;
  double startDelay() const override { return delay_; }

 private:
  std::vector<float> mono_;
  int rate_ = 0;
  double delay_;
  double step_ = 1.0;    // file frames per recorded frame
  double cursor_ = 0.0;  // in file frames
};

}  // namespace vandrel::engine
