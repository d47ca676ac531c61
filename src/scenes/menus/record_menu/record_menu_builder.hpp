#pragma once
// "UICanvas" of the record scenes with RecMainMenuHandler: the tap area, the in-play bar (score,
// spare balls, pause), the captions over play, the entry panel with its three ways in and the
// openers, the leaderboard, help, shop and profile cards, the pause and result panels and the
// connection panels it hands to the video router.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/record/rec_football_handler.hpp"

namespace vandrel::scenes {

engine::Object& buildRecordCanvas(engine::World& world, game::RecFootballHandler& ball);

}  // namespace vandrel::scenes
