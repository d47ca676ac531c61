#pragma once
// Loads the game's fonts once for all text tests; fails loudly when they are not installed, since
// the game cannot show its Persian UI without them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_set.hpp"
#include "engine/text/text_shaper.hpp"

namespace vandrel::engine::text::testing {

// The no-internet message, exactly as the panel shows it (trailing blank included).
inline constexpr std::string_view kNoInternetMessage = "لطفا به اینترنت وصل شین ";

class PersianText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = std::make_unique<FontSet>(FontSet::loadDefault()); }
  static void TearDownTestSuite() { fonts_.reset(); }

  void SetUp() override {
    ASSERT_EQ(fonts_->size(), 2u) << "fonts-noto-core is not installed in " << kSystemFontDir;
    shaper_ = std::make_unique<TextShaper>(*fonts_);
  }

  const FontSet& fonts() const { return *fonts_; }
  TextShaper& shaper() { return *shaper_; }
  const TextLayout& shape(std::string_view text, TextStyle style = {}) {
    kept_.push_back(shaper_->layout(text, style));
    return *kept_.back();
  }

  // Glyphs whose first character is the one at this byte offset.
  static std::vector<PlacedGlyph> glyphsAt(const TextLayout& layout, std::uint32_t byteOffset) {
    std::vector<PlacedGlyph> found;
    for (const PlacedGlyph& g : layout.glyphs)
      if (g.cluster == byteOffset) found.push_back(g);
    return found;
  }

 private:
  static inline std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TextShaper> shaper_;
  std::vector<std::shared_ptr<const TextLayout>> kept_;
};

}  // namespace vandrel::engine::text::testing
