#include "engine/audio/sdl_audio_output.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "base/log.hpp"

namespace vandrel::engine {

namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// ALSA writes its own lines to stderr when it finds no sound card; the game says it once, in its
// log. SDL loads ALSA at run time, so its message handler is reached the same way.
void quietSoundLibraryMessages() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);  // kept loaded: SDL uses the same library
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(ignoreAlsaMessage);
    return true;
  }();
  (void)done;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int sampleRate) {
  quietSoundLibraryMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    base::logInfo("audio", "no sound device (" + std::string(SDL_GetError()) + "); playing silently");
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device == 0) {
    base::logInfo("audio", "no sound device (" + std::string(SDL_GetError()) + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  base::logInfo("audio", std::string("sound through ") + SDL_GetCurrentAudioDriver() + " at " +
                             std::to_string(got.freq) + " Hz");
  return std::make_unique<SdlAudioOutput>(device, got.freq);
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::write(std::span<const float> stereoFrames) {
  if (stereoFrames.empty()) return;
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * 2.0 * rate_);
  if (queued > kMaxQueuedSeconds) {
    dropped_ += stereoFrames.size() / 2;
    return;
  }
  SDL_QueueAudio(device_, stereoFrames.data(), static_cast<Uint32>(stereoFrames.size_bytes()));
}

}  // namespace vandrel::engine
