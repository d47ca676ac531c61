/*
 * Turns the input queued since the last frame into one frame's state: beginFrame takes over the
 * pointer queue, updates the held touches, offers each event to the router and then replays the
 * Back changes, and the query methods read that result until the next beginFrame.
 */
#include "engine/core/input.hpp"

#include <algorithm>

namespace vandrel::engine {

void Input::beginFrame(PointerRouter* router) {
  frameEvents_ = std::move(queued_);
  // Emptied before any routing, so an event queued from inside routePointer waits for the next
  // frame.
  queued_.clear();
  for (PointerEvent& e : frameEvents_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
    switch (e.phase) {
      case PointerEvent::Phase::Down:
        if (it == touches_.end()) touches_.push_back(Touch{e.id, e.position, e.position});
        break;
      case PointerEvent::Phase::Move:
        if (it != touches_.end()) it->position = e.position;
        break;
      case PointerEvent::Phase::Up:
        if (it != touches_.end()) touches_.erase(it);
        break;
    }
    if (router) e.consumedByUi = router->routePointer(e);
  }
  backPressed_ = false;
  // Replays each change in order: a queued true, false within one frame gives backPressed_ true
  // and backHeld_ false.
  for (bool down : queuedBack_) {
    if (down && !backHeld_) backPressed_ = true;
    backHeld_ = down;
  }
  queuedBack_.clear();
}

bool Input::scenePointerDown() const {
  return scenePointerDownPosition().has_value();
}

std::optional<glm::vec2> Input::scenePointerDownPosition() const {
  for (const PointerEvent& e : frameEvents_)
    if (e.phase == PointerEvent::Phase::Down && !e.consumedByUi) return e.position;
  return std::nullopt;
}

bool Input::pointerReleased() const {
  return std::any_of(frameEvents_.begin(), frameEvents_.end(),
                     [](const PointerEvent& e) { return e.phase == PointerEvent::Phase::Up; });
}

}  // namespace vandrel::engine
