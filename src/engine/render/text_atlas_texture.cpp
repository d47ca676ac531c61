/*
 * Makes an empty texture with its sampling state, then fills it in bind from the CPU atlas
 * whenever the atlas version has moved on, so glyphs must be in the atlas before the bind that
 * draws them.
 */
#include "engine/render/text_atlas_texture.hpp"

namespace vandrel::engine::render {

TextAtlasTexture::TextAtlasTexture() : fonts_(text::FontSet::loadDefault()), shaper_(fonts_), atlas_(fonts_) {
  GLuint name = 0;
  glGenTextures(1, &name);
  texture_ = gfx::GlTexture(name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextAtlasTexture::bind(int unit) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  if (atlas_.version() == uploadedVersion_) return;
  // Rows hold one byte per texel without padding; the default alignment of 4 would skew widths
  // that are not multiples of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Height 0 at the start sends the first upload here, which allocates storage.
  if (atlas_.height() != uploadedHeight_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.coverage());
    uploadedHeight_ = atlas_.height();
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.width(), atlas_.height(), GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.coverage());
  }
  uploadedVersion_ = atlas_.version();
}

}  // namespace vandrel::engine::render
