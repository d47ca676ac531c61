#pragma once
// Draws a texture into an axis-aligned pixel rectangle of the frame, blended by its straight alpha.
// The smallest pass that proves the pipeline; UI panels and text labels build on it.

#include <memory>
#include <string>

#include "base/result.hpp"
#include "engine/gfx/gl_context.hpp"
#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::gfx {

struct PixelRect {
  float left = 0, top = 0, width = 0, height = 0;  // frame pixels, y down from the top
};

class TexturedQuadPass {
 public:
  // Needs a current context; the pass belongs to it.
  static Result<std::unique_ptr<TexturedQuadPass>> create();

  TexturedQuadPass(GlProgram program, GlVertexArray vertices);

  // Multiplies the texture by tint (each 0-1).
  void draw(const GlTexture& texture, PixelRect where, FrameSize frame, const float tint[4] = nullptr);

 private:
  GlProgram program_;
  GlVertexArray vertices_;  // core profile needs one bound, even with no attributes
  GLint rectLocation_;
  GLint tintLocation_;
  GLint textureLocation_;
};

}  // namespace vandrel::engine::gfx
