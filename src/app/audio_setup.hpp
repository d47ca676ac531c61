#pragma once
// The session's sound devices: silent output in headless mode, and the microphone chosen by the
// options (a WAV file with --mic-wav, otherwise none).

#include <optional>
#include <string>

#include "app/options.hpp"
#include "engine/core/world.hpp"

namespace vandrel::app {

// A message naming the problem when the options' microphone cannot be used.
std::optional<std::string> setUpAudio(engine::World& world, const Options& options);

}  // namespace vandrel::app
