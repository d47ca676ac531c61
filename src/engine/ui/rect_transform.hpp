#pragma once
// The rectangle of a UI object, placed in its parent's rectangle the usual way: two anchors give
// a region of the parent (fractions of its size), the size delta grows that region, and the
// anchored position moves the pivot from where the anchors put it.
//
// Canvas units have their origin at the bottom-left of the canvas and y pointing up, so that
// anchors read (0, 0) bottom-left and (1, 1) top-right; screenRect() turns a rectangle into
// screen pixels (origin top-left, y down) for hit tests and drawing.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace vandrel::engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 anchoredPosition{0.0f};

  // Fills the parent rectangle, inset by nothing.
  void stretch();
  // A fixed size at a point of the parent (anchors and pivot at the same fraction).
  void place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));

  // Distances of the lower-left and upper-right corners from their anchors.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void setOffsetMin(glm::vec2 offset);
  void setOffsetMax(glm::vec2 offset);

  // The rectangle inside a parent rectangle (both in canvas units).
  UiRect rectIn(const UiRect& parent) const;
  // In canvas units of the root canvas above it; the canvas's own rectangle when there is none.
  UiRect canvasRect() const;
  // In screen pixels, origin top-left.
  UiRect screenRect() const;
  // The root canvas this rectangle is laid out on, or nullptr.
  Canvas* rootCanvas() const;
};

}  // namespace vandrel::engine::ui
