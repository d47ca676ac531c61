#pragma once
// Where frames are drawn: an SDL window or an offscreen framebuffer. Both give an OpenGL 3.3 core
// (or newer) context and can read the frame just drawn back into an image.

#include <string>

#include "engine/gfx/image.hpp"

namespace vandrel::engine::gfx {

struct FrameSize {
  int width = 0, height = 0;
};

class GlContext {
 public:
  virtual ~GlContext() = default;

  virtual void makeCurrent() = 0;
  // Binds the framebuffer that frames are drawn into (the window's or the offscreen one).
  virtual void bindFrameTarget() = 0;
  virtual FrameSize frameSize() const = 0;
  // Shows the frame (a no-op offscreen). Read the frame before presenting it: afterwards the
  // window's back buffer is undefined.
  virtual void present() = 0;
  // The frame drawn so far, rows top to bottom.
  virtual Image readFrame() = 0;
  // "OpenGL 4.5 (Core Profile) Mesa ..." and the like, for logs.
  std::string description() const;
};

// Reads the bound read framebuffer, flipping GL's bottom-up rows into a top-down image.
Image readFramebuffer(FrameSize size);

// A GL error since the last check, as text, or empty; clears the error flags.
std::string takeGlError();

}  // namespace vandrel::engine::gfx
