/*
 * Maps canvas units to screen pixels and back through a single scale factor. Canvas passes its own
 * fields and the current screen size to CanvasScaling, which does the arithmetic.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::engine::ui {

float CanvasScaling::scaleFactor(glm::vec2 screenSize) const {
  // Without positive sizes the ratios and logarithms below have no usable value, so the scale
  // falls back to 1.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f)
    return 1.0f;
  float byWidth = std::log2(screenSize.x / referenceResolution.x);
  float byHeight = std::log2(screenSize.y / referenceResolution.y);
  float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With reference 720 x 1280 on a 1440 x 1280 screen the logs are 1 and 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(glm::mix(byWidth, byHeight, match));
}

UiRect CanvasScaling::rect(glm::vec2 screenSize) const {
  return UiRect{glm::vec2(0.0f), glm::max(screenSize, glm::vec2(0.0f)) / scaleFactor(screenSize)};
}

glm::vec2 CanvasScaling::toScreen(glm::vec2 p, glm::vec2 screenSize) const {
  float s = scaleFactor(screenSize);
  return {p.x * s, screenSize.y - p.y * s};
}

glm::vec2 CanvasScaling::fromScreen(glm::vec2 p, glm::vec2 screenSize) const {
  float s = scaleFactor(screenSize);
  return {p.x / s, (screenSize.y - p.y) / s};
}

UiRect CanvasScaling::toScreen(const UiRect& r, glm::vec2 screenSize) const {
  // Flipping y swaps the lower and upper edges, so min and max are sorted out again.
  glm::vec2 a = toScreen(r.min, screenSize), b = toScreen(r.max, screenSize);
  return UiRect{glm::min(a, b), glm::max(a, b)};
}

float Canvas::scaleFactor() const {
  return scaling().scaleFactor(world().input().screenSize());
}

void Canvas::onCreate() {
  world().subsystem<UiSystem>();
}

bool Canvas::isRoot() const {
  // The walk starts at the parent, so the canvas does not count itself.
  for (Object* o = object().parent(); o; o = o->parent())
    if (o->get<Canvas>()) return false;
  return true;
}

}  // namespace vandrel::engine::ui
