#pragma once
// The sound device of the windowed game: each frame's mix is queued to SDL2 from the main thread,
// so the mixer never runs on the audio thread. A queue that has run ahead (a stalled device)
// drops new blocks rather than letting the sound lag behind the game.

#include <memory>

#include "engine/audio/audio_output.hpp"

namespace vandrel::engine {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr double kMaxQueuedSeconds = 0.15;

  // The opened device, or nothing (with one log line) when there is no sound device.
  static std::unique_ptr<SdlAudioOutput> open(int sampleRate = 44100);

  SdlAudioOutput(unsigned device, int rate) : device_(device), rate_(rate) {}
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  int sampleRate() const override { return rate_; }
  void write(std::span<const float> stereoFrames) override;
  std::size_t droppedFrames() const { return dropped_; }

 private:
  unsigned device_;  // SDL_AudioDeviceID
  int rate_;
  std::size_t dropped_ = 0;
};

// Keeps the system's sound library from writing to stderr on its own (the microphone uses it too).
void quietSoundLibraryMessages();

}  // namespace vandrel::engine
