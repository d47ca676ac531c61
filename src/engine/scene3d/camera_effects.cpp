#include "engine/scene3d/camera_effects.hpp"

namespace vandrel::engine {

ControllerRef menuCameraEffectsController() {
  static const ControllerRef controller = [] {
    AnimatorController c;
    AnimatorLayer layer;
    layer.name = "Effects";
    AnimatorState clear{"CameraImageEffects", 0.3f, false, 1.0f, {}};
    clear.tracks = {KeyframeTrack::number("", "blurSize", {{0.0f, 0.0f}}),
                    KeyframeTrack::number("", "saturation", {{0.0f, 1.0f}})};
    AnimatorState back{"MainMenuBack", 0.5f, false, 1.0f, {}};
    back.tracks = {KeyframeTrack::number("", "blurSize", {{0.0f, 0.0f}, {0.5f, 3.0f}}),
                   KeyframeTrack::number("", "saturation", {{0.0f, 1.0f}, {0.5f, 0.35f}})};
    layer.states = {clear, back};
    c.layers.push_back(layer);
    return std::make_shared<const AnimatorController>(c);
  }();
  return controller;
}

}  // namespace vandrel::engine
