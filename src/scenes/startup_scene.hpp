#pragma once
// Build index 0: the start-up scene. It runs the start-up sequence and holds its four panels
// (integrity error, location, no internet, update).

#include "engine/core/world.hpp"

namespace vandrel::scenes {

void buildStartupScene(engine::World& world);

}  // namespace vandrel::scenes
