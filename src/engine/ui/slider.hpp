#pragma once
// A value in a range, set by code or by dragging along the slider. The fill rectangle, when
// given, is stretched from the start of the slider to the value.

#include <algorithm>

#include "engine/ui/listeners.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace vandrel::engine::ui {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Listeners<float> onValueChanged;
  Direction direction = Direction::LeftToRight;
  Handle<RectTransform> fill;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float normalizedValue() const;

  // The value is kept in the range (and rounded when whole numbers are asked); listeners hear
  // of every change, also one that a new range forces.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  void setNormalizedValue(float normalized);
  void setRange(float min, float max);
  void setMinValue(float min) { setRange(min, std::max(min, max_)); }
  void setMaxValue(float max) { setRange(std::min(min_, max), max); }
  void setWholeNumbers(bool whole);

  void onEnable() override { showFill(); }
  void pointerDown(glm::vec2 position) override { follow(position); }
  void pointerDrag(glm::vec2 position) override { follow(position); }
  bool keepsDrag() const override { return true; }

 private:
  float constrain(float value) const;
  void follow(glm::vec2 screenPosition);
  void showFill();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace vandrel::engine::ui
