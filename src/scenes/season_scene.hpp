#pragma once
// A season scene built from its level file: ten maps one after another along +z, the ball, the
// play canvas, camera and light.

#include "engine/core/world.hpp"
#include "game/play/level_data.hpp"

namespace vandrel::scenes {

// Reads assets/levels/season<season>.json and builds the scene; a file that cannot be used
// builds a scene that says so and leads back to the start.
void buildSeasonScene(engine::World& world, int season);
void buildSeasonScene(engine::World& world, const game::SeasonData& data);

}  // namespace vandrel::scenes
