#pragma once
// The honest stand-in for a scene whose mode is not built yet: its name, a line saying so, and
// a way back to the start.

#include <string>

#include "engine/core/world.hpp"

namespace vandrel::scenes {

void buildComingSoonScene(engine::World& world, const std::string& title);

}  // namespace vandrel::scenes
