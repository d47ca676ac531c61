#pragma once
// The device's microphone through SDL2 capture. Samples arrive on SDL's thread into its queue and
// are taken from there on the main thread as the audio system advances the recording; a frame
// with fewer samples than asked for is padded with silence.

#include "engine/audio/microphone.hpp"

namespace vandrel::engine {

class SdlMicrophone : public Microphone {
 public:
  SdlMicrophone() = default;
  ~SdlMicrophone() override;
  SdlMicrophone(const SdlMicrophone&) = delete;
  SdlMicrophone& operator=(const SdlMicrophone&) = delete;

 protected:
  bool open(int sampleRate) override;
  void close() override;
  void capture(std::span<float> out) override;

 private:
  unsigned device_ = 0;  // SDL_AudioDeviceID, 0 when closed
};

}  // namespace vandrel::engine
