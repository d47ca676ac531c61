/*
 * Serves whichever context is current: it names the driver for logs, copies the bound read
 * framebuffer into a top-down Image and drains the GL error flags into text.
 */
#include "engine/gfx/gl_context.hpp"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/gfx/gl.hpp"

namespace vandrel::engine::gfx {

std::string GlContext::description() const {
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

Image readFramebuffer(FrameSize size) {
  Image image(size.width, size.height);
  if (image.empty()) return image;
  std::vector<std::uint8_t> bottomUp(image.rowBytes() * static_cast<std::size_t>(size.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL's row 0 is the bottom one: with a height of 3, image row 0 is copied from row 2 of the
  // buffer.
  for (int row = 0; row < size.height; ++row) {
    std::memcpy(image.data() + image.rowBytes() * static_cast<std::size_t>(row),
                bottomUp.data() + image.rowBytes() * static_cast<std::size_t>(size.height - 1 - row),
                image.rowBytes());
  }
  return image;
}

std::string takeGlError() {
  std::string errors;
  // Capped: without a current context some drivers report an error for ever.
  for (int i = 0; i < 16; ++i) {
    // Each glGetError call returns and clears one flag, so several calls may be needed; two flags
    // read as "0x0500, 0x0502".
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    if (!errors.empty()) errors += ", ";
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", e);
    errors += code;
  }
  return errors;
}

}  // namespace vandrel::engine::gfx
