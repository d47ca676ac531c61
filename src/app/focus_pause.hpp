#pragma once
// The game stops while its window is in the background: losing the focus sets the time scale to
// 0, pauses the audio listener and puts the deferred preference writes on disk; regaining it puts
// time and audio back exactly as they were.

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

class FocusPause {
 public:
  void focusLost(engine::World& world);
  void focusGained(engine::World& world);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
  double timeScale_ = 1.0;
  bool audioPaused_ = false;
};

}  // namespace vandrel::app
