/*
 * Opens an SDL window with an OpenGL context and serves as the frame target drawn to the screen.
 * create() acquires the video subsystem, the window and the context in that order, and the
 * destructor releases them in reverse. Drawing goes to framebuffer 0, sized in drawable pixels
 * that are asked for anew on each call, so a resize needs no bookkeeping here.
 */
#include "engine/gfx/window_context.hpp"

#include <SDL.h>

#include "base/log.hpp"
#include "engine/gfx/gl.hpp"

namespace vandrel::engine::gfx {

namespace {

// Call it before any other SDL call, since cleanup may replace the text SDL_GetError returns. That
// is why create() builds the error first and then destroys things.
Error sdlFailure(const std::string& what) {
  return fail(what + ": " + SDL_GetError());
}

}  // namespace

Result<std::unique_ptr<WindowContext>> WindowContext::create(const WindowSettings& settings) {
  if (settings.size.width <= 0 || settings.size.height <= 0) return fail("the window needs a positive size");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdlFailure("no usable video driver");

  // SDL reads these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.size.width, settings.size.height, flags);
  if (!window) {
    Error error = sdlFailure("the window was refused");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return error;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Error error = sdlFailure("no OpenGL 3.3 core context");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return error;
  }
  // From here the object owns window, context and subsystem; the failure paths above had to
  // release them by hand.
  auto made = std::make_unique<WindowContext>(window, context);
  // Needs a current context, which SDL_GL_CreateContext has just provided. A refused vsync is only
  // logged, and only if it was asked for.
  if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
    base::logInfo("gfx", "no vsync: " + std::string(SDL_GetError()));
  base::logInfo("gfx", "window " + made->description());
  return made;
}

WindowContext::WindowContext(SDL_Window* window, void* context) : window_(window), context_(context) {}

WindowContext::~WindowContext() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowContext::makeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
  bindFrameTarget();
}

void WindowContext::bindFrameTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const FrameSize size = frameSize();
  glViewport(0, 0, size.width, size.height);
}

FrameSize WindowContext::frameSize() const {
  FrameSize size;
  // A 720x1280 window on a screen with scale 2 gives 1440x2560 here.
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return size;
}

void WindowContext::present() {
  SDL_GL_SwapWindow(window_);
}

// Reads the back buffer, whose content is undefined after a swap, so call it before present(). The
// read framebuffer stays bound to 0 afterwards.
Image WindowContext::readFrame() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return readFramebuffer(frameSize());
}

}  // namespace vandrel::engine::gfx
