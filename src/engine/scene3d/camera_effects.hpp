#pragma once
// The main camera's effect animation behind the menus: "MainMenuBack" blurs and greys the frozen
// pitch, "CameraImageEffects" clears both. It runs in real time, since the game stands still
// while a menu is up. Put it in an Animator on the camera's object, next to the two effects.

#include "engine/anim/animator_controller.hpp"

namespace vandrel::engine {

ControllerRef menuCameraEffectsController();

}  // namespace vandrel::engine
