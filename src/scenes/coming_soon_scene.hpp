#pragma once
// The honest stand-in for a scene whose mode is not built yet (or whose data could not be read):
// its name, a line saying so, and a way back to the start.

#include <string>

#include "engine/core/world.hpp"

namespace vandrel::scenes {

void buildComingSoonScene(engine::World& world, const std::string& title);
void buildUnavailableScene(engine::World& world, const std::string& title, const std::string& caption);

}  // namespace vandrel::scenes
