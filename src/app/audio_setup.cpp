#include "app/audio_setup.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/wav_microphone.hpp"

namespace vandrel::app {

std::optional<std::string> setUpAudio(engine::World& world, const Options& options) {
  auto& audio = world.subsystem<engine::AudioSystem>();
  if (options.micWavPath.empty()) return std::nullopt;
  auto opened = engine::WavMicrophone::fromFile(options.micWavPath);
  if (auto* error = std::get_if<std::string>(&opened)) return "--mic-wav: " + *error;
  audio.setMicrophone(std::get<std::unique_ptr<engine::WavMicrophone>>(std::move(opened)));
  return std::nullopt;
}

}  // namespace vandrel::app
