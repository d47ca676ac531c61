#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, 8 bits per channel, double-buffered.

#include <memory>
#include <string>

#include "base/result.hpp"
#include "engine/gfx/gl_context.hpp"

struct SDL_Window;

namespace vandrel::engine::gfx {

struct WindowSettings {
  std::string title = "Vandrel";
  FrameSize size{720, 1280};
  bool resizable = true;
  bool hidden = false;  // for tests and tools that only read frames back
  bool vsync = true;
};

class WindowContext final : public GlContext {
 public:
  // The window with its context current, or why none could be made (no video device, no 3.3 core).
  static Result<std::unique_ptr<WindowContext>> create(const WindowSettings& settings);

  // Use create(); public only so that it can be made with make_unique.
  WindowContext(SDL_Window* window, void* context);
  ~WindowContext() override;
  WindowContext(const WindowContext&) = delete;
  WindowContext& operator=(const WindowContext&) = delete;

  SDL_Window* window() const { return window_; }
  void makeCurrent() override;
  void bindFrameTarget() override;
  // In pixels, which may differ from the window's size on high-density screens.
  FrameSize frameSize() const override;
  void present() override;
  Image readFrame() override;

 private:
  SDL_Window* window_;
  void* context_;  // SDL_GLContext
};

}  // namespace vandrel::engine::gfx
