#pragma once
// Screen fitting: a 720-pixel-wide full-screen output whose height follows the screen's aspect
// ratio, and a UI rectangle fitted to the platform's safe area.

#include "engine/core/component.hpp"

namespace vandrel::game {

class SetResolution : public engine::Component {
 public:
  void onStart() override;
};

// On a UI rectangle: sets the resolution, then anchors the rectangle to the safe area (the
// whole screen on desktop).
class SafeArea : public engine::Component {
 public:
  void onStart() override;
};

// Asks for full screen at 720 x floor(720 / aspect ratio); applied by the window.
void requestPortraitResolution(engine::World& world);

}  // namespace vandrel::game
