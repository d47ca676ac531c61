/*
 * Follows text from a shaped layout through the glyph atlas into an image and counts the pixels
 * that received ink. Layouts come from the PersianText fixture; drawText puts one into an existing
 * image at a position, while renderText returns a new image. Both fetch their glyphs through the
 * atlas, whose counters show whether glyphs were reused, rasterised again or dropped.
 */
#include <cmath>

#include "engine/text/glyph_atlas.hpp"
#include "engine/text/persian_text_fixture.hpp"
#include "engine/text/text_rasteriser.hpp"

namespace vandrel::engine::text::testing {
namespace {

// Each test starts with an empty atlas, so its counters begin at zero. The fonts it refers to are
// shared by the whole suite and outlive it.
class Raster : public PersianText {
 protected:
  void SetUp() override {
    PersianText::SetUp();
    atlas_ = std::make_unique<GlyphAtlas>(fonts());
  }
  GlyphAtlas& atlas() { return *atlas_; }

 private:
  std::unique_ptr<GlyphAtlas> atlas_;
};

// left starts above and right below any real column, so the first inked pixel replaces both.
// Without ink, left stays greater than right.
struct Ink {
  int inside = 0, outside = 0;
  int left = 1 << 30, right = -1;
};

Ink countInk(const gfx::Image& image, int boxLeft, int boxTop, int boxWidth, int boxHeight) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Any alpha above zero counts, so even the faintest antialiased pixel outside the box is
      // noticed.
      if (image.at(x, y).a == 0) continue;
      const bool in = x >= boxLeft && x < boxLeft + boxWidth && y >= boxTop && y < boxTop + boxHeight;
      (in ? ink.inside : ink.outside)++;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  return ink;
}

TEST_F(Raster, NoInternetMessageInksItsBoxAndNothingElse) {
  const TextLayout& layout = shape(kNoInternetMessage, {.pixelSize = 40, .maxWidth = 560});
  ASSERT_EQ(layout.lines.size(), 1u);
  // Larger than the text box, with 70 pixels free on either side (700 - 70 - 560 = 70), so that
  // stray ink has somewhere to land and be counted.
  gfx::Image image(700, 200);
  const int left = 70, top = 50;
  drawText(layout, atlas(), image, left, top, {0, 0, 0, 255});
  // Rounded up so that a partly covered last column or row still belongs to the box.
  const Ink ink = countInk(image, left, top, static_cast<int>(std::ceil(layout.width)),
                           static_cast<int>(std::ceil(layout.height)));
  EXPECT_GT(ink.inside, 2000);
  EXPECT_EQ(ink.outside, 0);
  // Right-aligned: the ink ends at the box's right edge and leaves room on its left.
  EXPECT_GT(ink.right, left + 560 - 8);
  EXPECT_GT(ink.left, left + 40);
}

TEST_F(Raster, EveryDigitLeavesInk) {
  for (std::string digit : {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹", "0", "5", "9"}) {
    const gfx::Image image = renderText(shape(digit, {.pixelSize = 24}), atlas(), {255, 255, 255, 255});
    ASSERT_FALSE(image.empty()) << digit;
    // The bound is this low because the Persian zero is only a dot.
    EXPECT_GT(countInk(image, 0, 0, image.width(), image.height()).inside, 3) << digit;
  }
}

// The Persian zero is a dot in the font: it is drawn larger, so that "۰" and "۱۰" read as numbers,
// and still inside its own slot of the line.
TEST_F(Raster, AZeroInksAboutAsMuchAsTheOtherDigits) {
  auto inkOf = [&](const std::string& text) {
    const gfx::Image image = renderText(shape(text, {.pixelSize = 48}), atlas(), {255, 255, 255, 255});
    return countInk(image, 0, 0, image.width(), image.height());
  };
  const Ink zero = inkOf("۰"), one = inkOf("۱");
  EXPECT_GT(zero.inside * 3, one.inside) << "a zero no smaller than a third of a one's ink";
  EXPECT_EQ(zero.outside, 0);
  const TextLayout& ten = shape("۱۰", {.pixelSize = 48});
  ASSERT_EQ(ten.glyphs.size(), 2u);
  // The sum does not depend on the order of the two glyphs, and holds when one has scale 1 and the
  // other the zero's.
  EXPECT_FLOAT_EQ(ten.glyphs[0].inkScale + ten.glyphs[1].inkScale, 1.0f + kZeroInkScale) << "the zero alone";
  EXPECT_GT(inkOf("۱۰").inside, one.inside + zero.inside / 2);
}

TEST_F(Raster, GlyphsAreRasterisedOncePerFontGlyphAndSize) {
  const TextLayout& layout = shape(kNoInternetMessage);
  renderText(layout, atlas(), {0, 0, 0, 255});
  const std::size_t first = atlas().rasterisedCount();
  EXPECT_GT(first, 10u);
  const std::uint64_t version = atlas().version();
  // Both images are drawn from glyphs already in the atlas and must match exactly, while the
  // counter and version read above stay as they were.
  EXPECT_EQ(renderText(layout, atlas(), {0, 0, 0, 255}), renderText(layout, atlas(), {0, 0, 0, 255}));
  EXPECT_EQ(atlas().rasterisedCount(), first);
  EXPECT_EQ(atlas().version(), version) << "the GL copy of the atlas needs no upload";
  // The same glyphs at another size are separate entries and have to be rasterised anew.
  renderText(shape(kNoInternetMessage, {.pixelSize = 20}), atlas(), {0, 0, 0, 255});
  EXPECT_GT(atlas().rasterisedCount(), first);
}

TEST_F(Raster, AtlasStartsOverWhenFullAndKeepsDrawing) {
  GlyphAtlas small(fonts(), 128);  // one shelf of about twenty 80-pixel glyphs
  // All 32 letters of the alphabet, more than the shelf holds.
  const TextLayout& layout = shape("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی", {.pixelSize = 80});
  const gfx::Image image = renderText(layout, small, {0, 0, 0, 255});
  // One counts every glyph rasterised so far, the other those held now, so the first is larger
  // only once entries were thrown out.
  EXPECT_GT(small.rasterisedCount(), small.size()) << "the atlas should have started over";
  EXPECT_EQ(small.height(), 128);
  EXPECT_GT(countInk(image, 0, 0, image.width(), image.height()).inside, 10000);
}

TEST_F(Raster, UnknownFontIndexDrawsNothing) {
  // Only two fonts are loaded, so index 7 does not exist. The second call has a valid font but
  // size 0. Both give null, which callers have to expect.
  EXPECT_EQ(atlas().glyph(7, 1, 20), nullptr);
  EXPECT_EQ(atlas().glyph(0, 1, 0), nullptr);
}

}  // namespace
}  // namespace vandrel::engine::text::testing
