/*
 * Builds the menu effects controller on the first call and hands every caller the same immutable
 * instance.
 */
#include "engine/scene3d/camera_effects.hpp"

namespace vandrel::engine {
namespace {

AnimatorState fadeIntoMenu(const char* name) {
  AnimatorState s{name, 0.5f, false, 1.0f, {}};
  // Both tracks share their key times, so blur and greying move together: halfway, linear
  // interpolation would give blur 1.5 and saturation 0.675.
  s.tracks = {KeyframeTrack::number("", "blurSize", {{0.0f, 0.0f}, {0.5f, 3.0f}}),
              KeyframeTrack::number("", "saturation", {{0.0f, 1.0f}, {0.5f, 0.35f}})};
  return s;
}

}  // namespace

ControllerRef menuCameraEffectsController() {
  static const ControllerRef controller = [] {
    AnimatorController c;
    AnimatorLayer layer;
    layer.name = "Effects";
    layer.states = {fadeIntoMenu("CameraImageEffects"), fadeIntoMenu("MainMenuBack")};
    c.layers.push_back(layer);
    return std::make_shared<const AnimatorController>(c);
  }();
  return controller;
}

}  // namespace vandrel::engine
