#pragma once
// Rasterised glyphs (FreeType, 8-bit coverage) packed into one atlas, each rendered once per
// font, glyph and size. The GL renderer uploads the atlas when its version changes.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/font_set.hpp"

namespace vandrel::engine::text {

struct AtlasGlyph {
  int x = 0, y = 0;  // top-left in the atlas
  int width = 0, height = 0;
  int left = 0;  // from the glyph origin to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
};

class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 4096;

  // The fonts must outlive the atlas. It grows in height up to maxHeight, then starts over.
  explicit GlyphAtlas(const FontSet& fonts, int maxHeight = kMaxHeight);

  // Nothing when the font index is unknown or FreeType cannot render the glyph (logged once).
  // The pointer stays valid until the next call that adds a glyph.
  const AtlasGlyph* glyph(std::uint16_t font, std::uint32_t glyph, float pixelSize);

  int width() const { return kWidth; }
  int height() const { return height_; }
  const std::uint8_t* coverage() const { return pixels_.data(); }
  std::uint8_t coverageAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + x]; }
  // Changes whenever pixels change; a full atlas starts over (and drops every entry).
  std::uint64_t version() const { return version_; }
  std::size_t rasterisedCount() const { return rasterised_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    std::uint16_t font;
    std::uint32_t glyph;
    std::int32_t size26_6;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.glyph) << 24) ^ (static_cast<std::size_t>(k.size26_6) << 4) ^ k.font;
    }
  };

  bool reserve(int width, int height, int& x, int& y);
  void startOver();

  const FontSet& fonts_;
  int maxHeight_;
  int height_ = 256;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t version_ = 0;
  std::size_t rasterised_ = 0;
  std::unordered_map<Key, AtlasGlyph, KeyHash> entries_;
};

}  // namespace vandrel::engine::text
