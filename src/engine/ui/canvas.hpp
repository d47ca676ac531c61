#pragma once
// The root of a UI: a surface of reference size 720 x 1280 (portrait) that scales to the screen.
// Everything below its object is laid out on it and drawn over the 3D scene; canvases with a
// higher sort order draw on top. A canvas below another canvas is laid out as a plain child.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace vandrel::engine::ui {

// How canvas units map to screen pixels.
struct CanvasScaling {
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  // 0 scales with the screen's width, 1 with its height, in between a blend of the two (in log
  // space, so a screen twice as wide and half as high stays at scale 1 at 0.5).
  float matchWidthOrHeight = 0.0f;

  // Screen pixels per canvas unit on a screen of this size.
  float scaleFactor(glm::vec2 screenSize) const;
  // The canvas's own rectangle in canvas units: origin bottom-left, the screen size over the scale.
  UiRect rect(glm::vec2 screenSize) const;
  // Canvas units (y up) to screen pixels (y down), and back.
  glm::vec2 toScreen(glm::vec2 canvasPoint, glm::vec2 screenSize) const;
  glm::vec2 fromScreen(glm::vec2 screenPoint, glm::vec2 screenSize) const;
  UiRect toScreen(const UiRect& canvasRect, glm::vec2 screenSize) const;
};

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // see CanvasScaling
  int sortOrder = 0;

  CanvasScaling scaling() const { return {referenceResolution, matchWidthOrHeight}; }
  // Pixels per unit on the current screen.
  float scaleFactor() const;
  // True when no object above this one carries a canvas.
  bool isRoot() const;

  // A canvas makes sure its world has a UI system to route taps to it.
  void onCreate() override;
};

}  // namespace vandrel::engine::ui
