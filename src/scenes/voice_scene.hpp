#pragma once
// The voice scene "VoiceMode": the ball "ball" with its listening and kicking component, the
// footballer behind it, a building whose windows are worth balls, and the canvas with the ball
// counter, the loudness bar, the shout button and the reward banner.

#include "engine/core/world.hpp"

namespace vandrel::scenes {

void buildVoiceScene(engine::World& world);

}  // namespace vandrel::scenes
