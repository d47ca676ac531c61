#pragma once
// The captions over play that the ball shows and hides by name: the final-kick hint, the goal,
// the kick-style medal, the season end and the season progress bar, with the wheel-glass reward.
// Each has its own place on the 720 x 1280 canvas, so any of them that show together never cover
// one another, the HUD's top bar or the ball.

#include "engine/core/object.hpp"
#include "game/play/foot_ball_handler.hpp"

namespace vandrel::scenes {

void buildPlayCaptions(engine::Object& canvas, game::FootBallHandler& ball);

}  // namespace vandrel::scenes
