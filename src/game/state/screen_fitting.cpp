/*
 * Requests a 720-wide full-screen output at start and, for a UI rectangle, turns the safe area
 * into anchors.
 */
#include "game/state/screen_fitting.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace vandrel::game {

void requestPortraitResolution(engine::World& world) {
  glm::vec2 size = world.input().screenSize();
  // An unknown or empty screen size would lead to a division by zero.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  float aspect = size.x / size.y;
  // A 1080 x 1920 screen has aspect 0.5625, giving 720 x 1280.
  world.screen().setResolution(720, static_cast<int>(std::floor(720.0f / aspect)), true);
}

void SetResolution::onStart() {
  requestPortraitResolution(world());
}

void SafeArea::onStart() {
  requestPortraitResolution(world());
  auto* rect = object().get<engine::ui::RectTransform>();
  glm::vec2 size = world().input().screenSize();
  if (!rect || size.x <= 0.0f || size.y <= 0.0f) return;
  glm::vec4 safe = world().screen().safeArea.value_or(glm::vec4(0.0f, 0.0f, size.x, size.y));
  // Anchors are fractions of the screen: y 96 and height 1728 on 1920 give 0.05 to 0.95.
  rect->anchorMin = {safe.x / size.x, safe.y / size.y};
  rect->anchorMax = {(safe.x + safe.z) / size.x, (safe.y + safe.w) / size.y};
}

}  // namespace vandrel::game
