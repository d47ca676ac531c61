#pragma once
// Base of everything drawn on a canvas. A graphic that is a pointer target stops taps from
// reaching what lies below it (a panel's background covers the buttons behind the panel).

#include "engine/core/component.hpp"

namespace vandrel::engine::ui {

class Graphic : public Component {
 public:
  explicit Graphic(bool pointerTarget) : raycastTarget(pointerTarget) {}
  bool raycastTarget;
};

}  // namespace vandrel::engine::ui
