#pragma once
// The session's sound devices: silent output in headless mode, and the microphone chosen by the
// options (a WAV file with --mic-wav, otherwise none).

#include "app/options.hpp"
#include "base/result.hpp"
#include "engine/core/world.hpp"

namespace vandrel::app {

// Fails naming the problem when the options' microphone cannot be used.
Result<void> setUpAudio(engine::World& world, const Options& options);

}  // namespace vandrel::app
