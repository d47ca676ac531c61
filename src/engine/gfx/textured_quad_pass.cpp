/*
 * Draws one texture as a blended rectangle whose four vertices the vertex shader derives from
 * their index. create builds the program and an empty vertex array, the constructor looks up the
 * uniforms once, and draw converts pixels to clip space and sets its GL state on each call.
 * Program, texture, blending and the disabled depth test stay set afterwards.
 */
#include "engine/gfx/textured_quad_pass.hpp"

#include "engine/gfx/shader_program.hpp"

namespace vandrel::engine::gfx {

namespace {

// Corners come from gl_VertexID, so the pass needs no vertex buffer.
constexpr const char* kVertexShader = R"(#version 330 core
uniform vec4 uRect;  // left, top, right, bottom in clip space
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = corner;
  gl_Position = vec4(mix(uRect.x, uRect.z, corner.x), mix(uRect.y, uRect.w, corner.y), 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uTexture;
uniform vec4 uTint;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(uTexture, vUv) * uTint; }
)";

}  // namespace

Result<std::unique_ptr<TexturedQuadPass>> TexturedQuadPass::create() {
  auto built = buildProgram(kVertexShader, kFragmentShader);
  if (!built.ok()) return fail("textured quad: " + built.error());
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return std::make_unique<TexturedQuadPass>(std::move(built).value(), GlVertexArray(name));
}

TexturedQuadPass::TexturedQuadPass(GlProgram program, GlVertexArray vertices)
    : program_(std::move(program)),
      vertices_(std::move(vertices)),
      rectLocation_(glGetUniformLocation(program_.get(), "uRect")),
      tintLocation_(glGetUniformLocation(program_.get(), "uTint")),
      textureLocation_(glGetUniformLocation(program_.get(), "uTexture")) {}

void TexturedQuadPass::draw(const GlTexture& texture, PixelRect where, FrameSize frame, const float tint[4]) {
  if (frame.width <= 0 || frame.height <= 0 || where.width <= 0 || where.height <= 0) return;
  const float white[4] = {1, 1, 1, 1};
  const float* colour = tint ? tint : white;
  // Maps 0..width to -1..1: in a frame 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
  auto clipX = [&](float x) { return x / static_cast<float>(frame.width) * 2.0f - 1.0f; };
  // Pixel y runs down but clip y runs up, so the top edge, y = 0, gives 1 and the bottom edge
  // gives -1.
  auto clipY = [&](float y) { return 1.0f - y / static_cast<float>(frame.height) * 2.0f; };

  glUseProgram(program_.get());
  glUniform4f(rectLocation_, clipX(where.left), clipY(where.top), clipX(where.left + where.width),
              clipY(where.top + where.height));
  glUniform4fv(tintLocation_, 1, colour);
  // A sampler uniform takes a texture unit number, not a texture name; 0 matches GL_TEXTURE0
  // below.
  glUniform1i(textureLocation_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that coverage adds up: 0.5 drawn over 0 leaves 0.5, where
  // GL_SRC_ALPHA would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(vertices_.get());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace vandrel::engine::gfx
