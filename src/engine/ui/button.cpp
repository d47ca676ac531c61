/*
 * Turns a pointer release inside an interactable widget into a counted click, which calls Button's
 * listeners or flips Toggle.
 */
#include "engine/ui/button.hpp"

#include "engine/core/object.hpp"

namespace vandrel::engine::ui {

void Button::pointerUp(glm::vec2, bool inside) {
  if (!inside || !interactable) return;
  countClick();
  onClick.invoke();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // State and checkmark change before the listeners run, so they see the new value in isOn().
  setIsOnWithoutNotify(on);
  onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheckmark();
}

void Toggle::pointerUp(glm::vec2, bool inside) {
  if (!inside || !interactable) return;
  countClick();
  setIsOn(!isOn_);
}

void Toggle::showCheckmark() {
  checkmark.with([&](Object& mark) { mark.setActive(isOn_); });
}

}  // namespace vandrel::engine::ui
