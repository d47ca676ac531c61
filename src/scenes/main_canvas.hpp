#pragma once
// The main-mode canvas "UICanvas" of the season scenes and the bonus scene: the HUD with the kick
// area "ShootTouch", the main menu "MainMenuPanel" with its home page and layers, the play stops,
// the notices, the reward popups and the news and connection panels. MainMenuHandler drives it;
// each panel family is built by its builder in src/scenes/menus/<family>/ in draw order.

#include <functional>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/play/foot_ball_handler.hpp"

namespace vandrel::scenes {

// `addCaptions` puts the ball controller's own captions on the canvas, above the HUD and below
// the menu and the panels.
engine::Object& buildMainCanvas(engine::World& world, game::FootBallHandler& ball,
                                const std::function<void(engine::Object& canvas)>& addCaptions);

}  // namespace vandrel::scenes
