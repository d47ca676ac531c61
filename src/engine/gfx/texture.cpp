/*
 * Makes GL textures from images: uploadTexture creates one and sets its sampling, then leaves the
 * pixels to updateTexture. Both leave the texture bound on the active unit.
 */
#include "engine/gfx/texture.hpp"

namespace vandrel::engine::gfx {

GlTexture uploadTexture(const Image& image) {
  GLuint name = 0;
  glGenTextures(1, &name);
  GlTexture texture(name);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL's default minifying filter expects mipmaps; only level 0 is uploaded, so without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  updateTexture(texture, image);
  return texture;
}

void updateTexture(const GlTexture& texture, const Image& image) {
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.empty() ? nullptr : image.data());
}

}  // namespace vandrel::engine::gfx
