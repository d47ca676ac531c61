/*
 * Holds a value inside a range, turns pointer positions into values and anchors the fill to match.
 * Value changes pass through setValueWithoutNotify(), which constrains the value and updates the
 * fill; setValue() adds the notice to listeners by comparing before and after.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"

namespace vandrel::engine::ui {

float Slider::constrain(float v) const {
  // NaN has to go first: its comparisons are all false, so std::clamp would hand it back
  // unchanged.
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, min_, max_);
  // Rounding cannot leave the range, because setRange() rounds the bounds too in this mode.
  return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  // Compares constrained values, so setting 5 on a 0..1 slider that is already at 1 stays silent.
  if (value_ != before) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  showFill();
}

void Slider::setNormalizedValue(float n) {
  setValue(min_ + std::clamp(n, 0.0f, 1.0f) * (max_ - min_));
}

void Slider::setRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return;
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  if (wholeNumbers_) {
    min_ = std::round(min_);
    max_ = std::round(max_);
  }
  // Puts the old value through the new bounds: value 8 in 0..10 becomes 5 under 0..5, and
  // listeners hear 5.
  setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  // Going through setRange() rounds the bounds, so 0.4..2.6 becomes 0..3. Switching whole numbers
  // off again does not bring the old bounds back.
  setRange(min_, max_);
}

void Slider::follow(glm::vec2 p) {
  if (!interactable) return;
  auto* rect = object().get<RectTransform>();
  if (!rect) return;
  UiRect r = rect->screenRect();
  glm::vec2 size = r.size();
  float t = 0.0f;
  switch (direction) {  // screen y grows downwards
    case Direction::LeftToRight:
      t = size.x > 0 ? (p.x - r.min.x) / size.x : 0.0f;
      break;
    case Direction::RightToLeft:
      // Measured from the right edge: in a rectangle 100..300 a pointer at 150 gives 0.75.
      // Positions past either end are clamped later by setNormalizedValue().
      t = size.x > 0 ? (r.max.x - p.x) / size.x : 0.0f;
      break;
    case Direction::BottomToTop:
      t = size.y > 0 ? (r.max.y - p.y) / size.y : 0.0f;
      break;
    case Direction::TopToBottom:
      t = size.y > 0 ? (p.y - r.min.y) / size.y : 0.0f;
      break;
  }
  setNormalizedValue(t);
}

void Slider::showFill() {
  RectTransform* f = fill.get();
  if (!f) return;
  float t = normalizedValue();
  switch (direction) {
    case Direction::LeftToRight:
      f->anchorMin.x = 0.0f, f->anchorMax.x = t;
      break;
    case Direction::RightToLeft:
      // At a quarter of the range the fill spans 0.75..1 of its parent.
      f->anchorMin.x = 1.0f - t, f->anchorMax.x = 1.0f;
      break;
    case Direction::BottomToTop:
      f->anchorMin.y = 0.0f, f->anchorMax.y = t;
      break;
    case Direction::TopToBottom:
      f->anchorMin.y = 1.0f - t, f->anchorMax.y = 1.0f;
      break;
  }
}

}  // namespace vandrel::engine::ui
