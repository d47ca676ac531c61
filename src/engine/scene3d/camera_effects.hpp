#pragma once
// The main camera's effect animation behind the menus. Both states blur and grey the frozen pitch
// from clear; "CameraImageEffects" is the default, so switching the animator on starts it, and
// "MainMenuBack" does the same for menus that play it by name. Clearing the effects when play
// resumes is done by hand (blur 0, saturation 1, effects off). It must run in real time, since the
// game stands still while a menu is up. Put it in an Animator on the camera's object, next to the
// BlurEffect and ColourCorrectionEffect.

#include "engine/anim/animator_controller.hpp"

namespace vandrel::engine {

ControllerRef menuCameraEffectsController();

}  // namespace vandrel::engine
