#pragma once
// The main camera's look behind the menu: a blur, a colour correction and the animation between
// them (on the real-time clock, since the menu holds game time still), added when the camera has
// none. On with the menu, off with play.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace vandrel::game::menu_effects {

void ensureOnCamera(engine::World& world);
// Plays the menu's opening animation on the first child of `menuPanel` too.
void on(engine::World& world, engine::Object* menuPanel);
void off(engine::World& world);

}  // namespace vandrel::game::menu_effects
