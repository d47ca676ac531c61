/*
 * Installs a WAV-backed microphone in the world's audio system when the options name a file; one
 * that fails to open becomes an error prefixed with the option's name.
 */
#include "app/audio_setup.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/wav_microphone.hpp"

namespace vandrel::app {

Result<void> setUpAudio(engine::World& world, const Options& options) {
  auto& audio = world.subsystem<engine::AudioSystem>();
  if (options.micWavPath.empty()) return ok();
  auto opened = engine::WavMicrophone::fromFile(options.micWavPath);
  if (!opened.ok()) return fail("--mic-wav: " + opened.error());
  audio.setMicrophone(std::move(opened).value());
  return ok();
}

}  // namespace vandrel::app
