#pragma once
// A world with one portrait canvas at the reference size, and helpers to place widgets and tap.

#include <string>

#include <gtest/gtest.h>

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : ui(world.subsystem<engine::ui::UiSystem>()) {
    base::Log::setStderrEnabled(false);
    canvasObject = &world.create("Canvas");
    canvas = &canvasObject->add<engine::ui::Canvas>();
  }
  ~UiFixture() override { base::Log::setStderrEnabled(true); }

  // An object with a rectangle of this size, centred at a point of its parent given in canvas
  // units from the parent's bottom-left corner.
  engine::Object& box(engine::Object& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
    engine::Object& o = parent.addChild(name);
    auto& r = o.add<engine::ui::RectTransform>();
    r.place(glm::vec2(0.0f), size, centre);
    r.pivot = glm::vec2(0.5f);
    return o;
  }
  engine::ui::Button& button(engine::Object& parent, const std::string& name, glm::vec2 centre,
                             glm::vec2 size = {200, 100}) {
    return box(parent, name, centre, size).add<engine::ui::Button>();
  }
  // Canvas units (y up) to screen pixels (y down) on the 720 x 1280 screen.
  static glm::vec2 screen(glm::vec2 canvasPoint) { return {canvasPoint.x, 1280.0f - canvasPoint.y}; }

  void pointer(engine::PointerEvent::Phase phase, glm::vec2 at, int id = 0) {
    world.input().queuePointer({id, phase, at});
  }
  // Down and up in one frame at a point in canvas units.
  void tap(glm::vec2 canvasPoint) {
    pointer(engine::PointerEvent::Phase::Down, screen(canvasPoint));
    pointer(engine::PointerEvent::Phase::Up, screen(canvasPoint));
    world.tick(1.0 / 60.0);
  }

  engine::World world;
  engine::ui::UiSystem& ui;
  engine::Object* canvasObject;
  engine::ui::Canvas* canvas;
};

}  // namespace vandrel::test
