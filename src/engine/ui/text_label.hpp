#pragma once
// A text on a canvas. The label keeps the text in logical order; a right-to-left paragraph
// (Persian) is reordered and shaped only when it is drawn.

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/graphic.hpp"

namespace vandrel::engine::ui {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Auto takes the direction of the first letter that has one (Persian or Latin); digits and
// punctuation have none. A text with no such letter reads left to right.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

class TextLabel : public Graphic {
 public:
  // Labels let taps through unless asked, so a caption never covers the button it sits on.
  TextLabel() : Graphic(false) {}

  std::string text;  // UTF-8
  float fontSize = 36.0f;
  glm::vec4 colour{1.0f};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  TextDirection direction = TextDirection::Auto;

  bool isRightToLeft() const;
};

// True when the first letter that has a direction is right-to-left; false when there is none.
bool startsRightToLeft(const std::string& utf8);

}  // namespace vandrel::engine::ui
