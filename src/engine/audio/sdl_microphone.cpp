/*
 * Captures through an SDL device opened without a callback, so samples wait in SDL's queue until
 * capture() takes them. A nonzero device_ also stands for one held reference on SDL's audio
 * subsystem, which close() gives back.
 */
#include "engine/audio/sdl_microphone.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "base/log.hpp"
#include "engine/audio/sdl_audio_output.hpp"

namespace vandrel::engine {

SdlMicrophone::~SdlMicrophone() {
  close();
}

bool SdlMicrophone::open(int sampleRate) {
  // Releases an earlier device first; overwriting its id would leak it and its subsystem
  // reference.
  close();
  quietSoundLibraryMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    base::logWarning("audio", "no microphone: " + std::string(SDL_GetError()));
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  // The rate and format are fixed: SDL converts, so the buffer's rate is the one asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &got, 0);
  if (device_ == 0) {
    base::logWarning("audio", "no microphone (" + std::string(SDL_GetError()) + "); recording did not start");
    // Undone here because close() returns early while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused, so nothing is queued before this call.
  SDL_PauseAudioDevice(device_, 0);
  base::logInfo("audio", "recording from the microphone at " + std::to_string(sampleRate) + " Hz");
  return true;
}

void SdlMicrophone::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void SdlMicrophone::capture(std::span<float> out) {
  std::size_t got = 0;
  if (device_ != 0)
    got = SDL_DequeueAudio(device_, out.data(), static_cast<Uint32>(out.size_bytes())) / sizeof(float);
  // With 300 of 735 samples queued, the last 435 become zero; a closed device gives all zeros.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), 0.0f);
}

}  // namespace vandrel::engine
