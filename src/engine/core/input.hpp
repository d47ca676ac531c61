#pragma once
// Taps, touches and the Back key. The platform (window or headless runner) queues raw events;
// the world applies them at the start of a frame and offers each pointer event to the UI first.

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace vandrel::engine {

struct PointerEvent {
  enum class Phase { Down, Move, Up };
  int id = 0;  // 0 for the mouse, the finger id for touches
  Phase phase = Phase::Down;
  glm::vec2 position{0.0f};  // screen pixels, origin top left
  bool consumedByUi = false;
};

struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
};

// The UI implements this to take pointer events before the scene sees them.
class PointerRouter {
 public:
  virtual ~PointerRouter() = default;
  // True when a widget took the event.
  virtual bool routePointer(const PointerEvent& event) = 0;
};

class Input {
 public:
  // Queued by the platform; applied at the next frame start.
  void queuePointer(PointerEvent event) { queued_.push_back(event); }
  void queueBack(bool down) { queuedBack_.push_back(down); }

  // This frame's pointer events, in order, each marked when the UI took it.
  const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
  // A pointer went down this frame on no widget.
  bool scenePointerDown() const;
  std::optional<glm::vec2> scenePointerDownPosition() const;
  bool pointerReleased() const;  // any pointer went up this frame
  const std::vector<Touch>& touches() const { return touches_; }
  std::size_t touchCount() const { return touches_.size(); }

  bool backPressed() const { return backPressed_; }  // went down this frame
  // Takes this frame's press for the caller alone (a dialog over everything): later readers in
  // the frame see none. Returns whether there was one.
  bool takeBackPress() { return std::exchange(backPressed_, false); }
  bool backHeld() const { return backHeld_; }

  glm::vec2 screenSize() const { return screenSize_; }
  void setScreenSize(glm::vec2 size) { screenSize_ = size; }

  // Applies queued events for a new frame; the router sees each pointer event first.
  void beginFrame(PointerRouter* router);

 private:
  std::vector<PointerEvent> queued_;
  std::vector<bool> queuedBack_;
  std::vector<PointerEvent> frameEvents_;
  std::vector<Touch> touches_;
  bool backPressed_ = false;
  bool backHeld_ = false;
  glm::vec2 screenSize_{720.0f, 1280.0f};
};

}  // namespace vandrel::engine
