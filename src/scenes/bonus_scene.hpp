#pragma once
// The bonus level: one start position, a row of glass panels worth balls, two attempts, and the
// rating prompt at the end.

#include "engine/core/world.hpp"

namespace vandrel::scenes {

void buildBonusScene(engine::World& world);

}  // namespace vandrel::scenes
