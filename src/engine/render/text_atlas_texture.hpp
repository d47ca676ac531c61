#pragma once
// The fonts, the shaper and the glyph atlas the renderer draws every text with, and the atlas as
// a single-channel GL texture that is uploaded again only when glyphs were added.

#include "engine/gfx/gl_objects.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_shaper.hpp"

namespace vandrel::engine::render {

class TextAtlasTexture {
 public:
  TextAtlasTexture();

  text::TextShaper& shaper() { return shaper_; }
  const text::TextShaper& shaper() const { return shaper_; }
  text::GlyphAtlas& atlas() { return atlas_; }
  bool hasFonts() const { return !fonts_.empty(); }
  // Brings the texture up to date with the atlas and binds it to the given unit.
  void bind(int unit);
  float width() const { return static_cast<float>(atlas_.width()); }
  float height() const { return static_cast<float>(atlas_.height()); }

 private:
  text::FontSet fonts_;
  text::TextShaper shaper_;
  text::GlyphAtlas atlas_;
  gfx::GlTexture texture_;
  std::uint64_t uploadedVersion_ = ~std::uint64_t{0};
  int uploadedHeight_ = 0;
};

}  // namespace vandrel::engine::render
