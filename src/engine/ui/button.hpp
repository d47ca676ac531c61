#pragma once
// A button: a tap that goes down and up on it calls its click listeners.

#include "engine/ui/listeners.hpp"
#include "engine/ui/selectable.hpp"

namespace vandrel::engine::ui {

class Button : public Selectable {
 public:
  Listeners<> onClick;

  void pointerUp(glm::vec2 position, bool inside) override;
};

// An on/off switch; a click flips it. The checkmark object is shown exactly while it is on.
class Toggle : public Selectable {
 public:
  Listeners<bool> onValueChanged;
  Handle<Object> checkmark;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void onEnable() override { showCheckmark(); }
  void pointerUp(glm::vec2 position, bool inside) override;

 private:
  void showCheckmark();
  bool isOn_ = false;
};

}  // namespace vandrel::engine::ui
