#pragma once
// Base of the widgets that take pointer events (buttons, toggles, sliders, text inputs, scroll
// lists). The UI system sends a widget the gesture that started on it; a widget that is not
// interactable still takes the tap (it is in the way) but does nothing with it.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace vandrel::engine::ui {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Completed clicks, for the headless runner to see that a press arrived.
  long long clickCount() const { return clicks_; }

  // Pointer gestures, positions in screen pixels. pointerUp says whether the pointer was still
  // over this widget when it went up.
  virtual void pointerDown(glm::vec2 /*position*/) {}
  virtual void pointerDrag(glm::vec2 /*position*/) {}
  virtual void pointerUp(glm::vec2 /*position*/, bool /*inside*/) {}
  // The gesture was taken over (by a scroll list) or its widget went away.
  virtual void pointerCancel() {}
  // Widgets that follow the pointer while it is held (sliders) keep a drag for themselves
  // instead of handing it to the scroll list around them.
  virtual bool keepsDrag() const { return false; }

 protected:
  // Called by a widget for every completed click.
  void countClick();

 private:
  long long clicks_ = 0;
};

}  // namespace vandrel::engine::ui
