/*
 * Renders a glyph with FreeType the first time it is asked for and answers repeat requests from a
 * map. Bitmaps are packed left to right on shelves stacked downwards, and the shelf cursor, the
 * pixels and the map describe one packing, so they are reset together. On a miss the order is
 * render, reserve room, copy, then record the entry.
 */
#include "engine/text/glyph_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/log.hpp"

namespace vandrel::engine::text {

namespace {
constexpr int kPadding = 1;  // keeps neighbours from bleeding in under bilinear sampling
}

// The limit is raised to at least 64 rows before the starting height is taken from it: a maxHeight
// of 100 starts at 100 rows, and 1000 starts at 256.
GlyphAtlas::GlyphAtlas(const FontSet& fonts, int maxHeight)
    : fonts_(fonts), maxHeight_(std::max(maxHeight, 64)), height_(std::min(256, maxHeight_)) {
  pixels_.resize(static_cast<std::size_t>(kWidth) * height_);
}

const AtlasGlyph* GlyphAtlas::glyph(std::uint16_t font, std::uint32_t glyphId, float pixelSize) {
  if (font >= fonts_.size() || !std::isfinite(pixelSize) || pixelSize <= 0) return nullptr;
  const Key key{font, glyphId, static_cast<std::int32_t>(std::lround(pixelSize * 64))};
  if (auto found = entries_.find(key); found != entries_.end()) return &found->second;

  FT_Face face = fonts_.font(font).face();
  // At 72 dpi one point is one pixel, so the key's size in 1/64 pixel can be passed as it is: 32
  // px is 2048.
  if (FT_Set_Char_Size(face, 0, key.size26_6, 72, 72) != 0 ||
      FT_Load_Glyph(face, glyphId, FT_LOAD_TARGET_LIGHT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    base::logWarning("text", "glyph " + std::to_string(glyphId) + " of " + fonts_.font(font).path() +
                                 " cannot be rendered; it is left blank");
    // The blank entry is stored too, so later requests for this glyph find it and neither render
    // nor log again.
    return &entries_.emplace(key, AtlasGlyph{}).first->second;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  AtlasGlyph entry;
  entry.width = static_cast<int>(bitmap.width);
  entry.height = static_cast<int>(bitmap.rows);
  entry.left = face->glyph->bitmap_left;
  entry.top = face->glyph->bitmap_top;
  if (entry.width > 0 && entry.height > 0) {
    // This may empty the map and clear the pixels, so the new entry is added only afterwards.
    if (!reserve(entry.width, entry.height, entry.x, entry.y)) {
      base::logWarning("text", "glyph larger than the atlas; it is left blank");
      entry.width = entry.height = 0;
    } else {
      for (int row = 0; row < entry.height; ++row) {
        // Rows in FreeType's bitmap lie pitch bytes apart, which can differ from the width.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(&pixels_[static_cast<std::size_t>(entry.y + row) * kWidth + entry.x], source,
                    static_cast<std::size_t>(entry.width));
      }
      ++version_;
    }
  }
  ++rasterised_;
  return &entries_.emplace(key, entry).first->second;
}

bool GlyphAtlas::reserve(int width, int height, int& x, int& y) {
  if (width + kPadding > kWidth || height + kPadding > maxHeight_) return false;
  if (shelfX_ + width + kPadding > kWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  while (shelfY_ + height + kPadding > height_) {
    // A glyph that passed the first check fits an empty atlas, so it can be placed at (0, 0) after
    // the reset.
    if (height_ >= maxHeight_) {
      startOver();
      break;
    }
    height_ = std::min(height_ * 2, maxHeight_);
    // The width is fixed, so growing only appends rows and glyphs already placed keep their
    // coordinates.
    pixels_.resize(static_cast<std::size_t>(kWidth) * height_, 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + kPadding);
  return true;
}

void GlyphAtlas::startOver() {
  base::logInfo("text", "glyph atlas full; starting it over");
  entries_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
}

}  // namespace vandrel::engine::text
