#pragma once
// SDL2 events into the engine: mouse and fingers become pointer events on the logical screen,
// Escape (and Android's back) the Back key, typed text and editing keys go to the focused entry,
// and the window's focus pauses and resumes the game.

#include <glm/glm.hpp>

#include "app/focus_pause.hpp"

union SDL_Event;

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

class SdlInput {
 public:
  explicit SdlInput(engine::World& world) : world_(world) {}

  // windowSize is in SDL's window coordinates, logicalSize the 720-wide screen the game sees.
  void handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 logicalSize);
  bool quitRequested() const { return quit_; }
  const FocusPause& focus() const { return focus_; }

 private:
  engine::World& world_;
  FocusPause focus_;
  bool mouseHeld_ = false;
  bool quit_ = false;
};

}  // namespace vandrel::app
