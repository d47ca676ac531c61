/*
 * Checks how TextShaper turns strings into lines of placed glyphs: when a cached layout is reused
 * or dropped, how text wraps, aligns and breaks, and what comes out for bad sizes, broken UTF-8 or
 * missing fonts. Most tests go through the PersianText fixture, which gives each test a fresh
 * shaper, so shape counts start at zero. Tests that expect log lines add a sink writing into a
 * local vector and remove it before that vector goes away.
 */
#include <cmath>

#include "base/log.hpp"
#include "engine/text/persian_text_fixture.hpp"

namespace vandrel::engine::text::testing {
namespace {

using Layout = PersianText;

TEST_F(Layout, UnchangedTextIsShapedOnce) {
  const TextStyle style{.pixelSize = 32};
  auto first = shaper().layout(kNoInternetMessage, style);
  auto again = shaper().layout(kNoInternetMessage, style);
  // This compares the shared pointers, so the second call has to return the very same layout, not
  // an equal copy.
  EXPECT_EQ(first, again);
  EXPECT_EQ(shaper().shapeCount(), 1u);
  // Any part of the key changing shapes again.
  shaper().layout(kNoInternetMessage, {.pixelSize = 32, .maxWidth = 200});
  shaper().layout(kNoInternetMessage, {.pixelSize = 32, .alignment = Alignment::Left});
  shaper().layout(kNoInternetMessage, {.pixelSize = 40});
  shaper().layout("لطفا", style);
  // One shaping for the first two calls and one for each of the four changed keys.
  EXPECT_EQ(shaper().shapeCount(), 5u);
  shaper().layout(kNoInternetMessage, style);
  EXPECT_EQ(shaper().shapeCount(), 5u);
}

TEST_F(Layout, CacheDropsTheLeastRecentlyUsedText) {
  // Room for two layouts, so the third text pushes one out. A hit refreshes its entry: the
  // repeated first text survives and the second is dropped, so asking for the first again keeps
  // the count at 3 and asking for the second raises it to 4.
  TextShaper small(fonts(), 2);
  small.layout("یک", {});
  small.layout("دو", {});
  small.layout("یک", {});  // now "دو" is the oldest
  small.layout("سه", {});
  EXPECT_EQ(small.cachedLayouts(), 2u);
  small.layout("یک", {});
  EXPECT_EQ(small.shapeCount(), 3u);
  small.layout("دو", {});
  EXPECT_EQ(small.shapeCount(), 4u);
}

TEST_F(Layout, WrapsAtSpacesAndAlignsEachLine) {
  // At 60 percent of its one-line width the message needs two lines.
  const float width = shape(kNoInternetMessage).width * 0.6f;
  for (Alignment alignment : {Alignment::Right, Alignment::Centre, Alignment::Left}) {
    const TextLayout& layout = shape(kNoInternetMessage, {.maxWidth = width, .alignment = alignment});
    ASSERT_EQ(layout.lines.size(), 2u);
    // With a maximum width set, the layout reports that width rather than its longest line's,
    // which is what the alignment is measured against.
    EXPECT_EQ(layout.width, width);
    EXPECT_FLOAT_EQ(layout.height, 2 * layout.lineHeight);
    for (const TextLine& line : layout.lines) {
      EXPECT_LE(line.width, width);
      // The gap right of the line. In a box of 300, a line at x = 40 with width 220 leaves 40,
      // equal to x, so it is centred.
      const float right = width - line.x - line.width;
      switch (alignment) {
        case Alignment::Right:
          EXPECT_NEAR(right, 0, 0.01);
          break;
        case Alignment::Centre:
          EXPECT_NEAR(right, line.x, 0.01);
          break;
        case Alignment::Left:
          EXPECT_NEAR(line.x, 0, 0.01);
          break;
      }
    }
    // The first word starts the first line, at its right end.
    const TextLine& top = layout.lines[0];
    // Glyphs are stored from left to right as seen on screen, so a line's last glyph is its
    // rightmost. Cluster 0 is the first byte of the text.
    const PlacedGlyph& rightmost = layout.glyphs[top.firstGlyph + top.glyphCount - 1];
    EXPECT_EQ(rightmost.cluster, 0u);
    EXPECT_LT(layout.lines[0].baseline, layout.lines[1].baseline);
  }
}

TEST_F(Layout, WordWiderThanTheLineIsCutRatherThanOverflowing) {
  const TextLayout& layout = shape("اینترنت", {.maxWidth = 40});
  EXPECT_GT(layout.lines.size(), 1u);
  std::size_t glyphs = 0;
  for (const TextLine& line : layout.lines) {
    EXPECT_GT(line.glyphCount, 0u);
    glyphs += line.glyphCount;
  }
  EXPECT_EQ(glyphs, shape("اینترنت").glyphs.size()) << "no letter may be lost";
}

TEST_F(Layout, HardLineBreaksStartNewParagraphs) {
  const TextLayout& layout = shape("خط اول\nLine two");
  ASSERT_EQ(layout.lines.size(), 2u);
  // Font 1 is the Latin one. The whole second line uses it, including the blank between the words.
  for (std::size_t g = 0; g < layout.lines[1].glyphCount; ++g)
    EXPECT_EQ(layout.glyphs[layout.lines[1].firstGlyph + g].font, 1u);
}

TEST_F(Layout, BadInputGivesAnEmptyOrBoxedLayoutAndALogLine) {
  std::vector<std::string> lines;
  const int sink = base::Log::addSink([&](base::LogLevel, std::string_view area, std::string_view m) {
    if (area == "text") lines.emplace_back(m);
  });
  // NaN needs its own case because every ordered comparison with it is false, so a check like size
  // <= 0 lets it through.
  for (float size : {0.0f, -3.0f, NAN, 5000.0f}) {
    const TextLayout& layout = shape("گل", {.pixelSize = size});
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(layout.width, 0);
  }
  // One line for each bad size, counted before the broken text below is shaped.
  EXPECT_EQ(lines.size(), 4u);
  // Broken UTF-8 still lays out: every bad byte becomes a visible replacement, nothing is dropped.
  const TextLayout& broken = shape("گ\xFF\xC0ل");
  // Two letters and two bad bytes.
  EXPECT_EQ(broken.glyphs.size(), 4u);
  EXPECT_TRUE(shape("").glyphs.empty());
  base::Log::removeSink(sink);
}

// Uses no fixture, because PersianText insists on both fonts being loaded.
TEST(LayoutWithoutFonts, MissingFontsAreLoggedAndTextLaysOutEmpty) {
  std::vector<std::string> lines;
  const int sink = base::Log::addSink([&](base::LogLevel level, std::string_view, std::string_view m) {
    if (level == base::LogLevel::Error) lines.emplace_back(m);
  });
  base::Log::setStderrEnabled(false);
  FontSet none = FontSet::loadDefault("/nonexistent/fonts");
  base::Log::setStderrEnabled(true);
  base::Log::removeSink(sink);
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(lines.size(), 3u);  // each file, then "no font"
  EXPECT_NE(lines[0].find("NotoSansArabic-Regular.ttf"), std::string::npos);
  TextShaper shaper(none);
  // Even with no font the shaper returns a layout, not null, so it can be dereferenced.
  EXPECT_TRUE(shaper.layout(kNoInternetMessage, {})->glyphs.empty());
}

TEST(LayoutWithoutFonts, WithoutTheLatinFontLatinLettersShowAsBoxes) {
  std::vector<std::string> warnings;
  const int sink = base::Log::addSink([&](base::LogLevel level, std::string_view, std::string_view m) {
    if (level >= base::LogLevel::Warning) warnings.emplace_back(m);
  });
  base::Log::setStderrEnabled(false);
  FontSet persianOnly = FontSet::load({std::string(kSystemFontDir) + std::string(kPersianFont),
                                       "/nonexistent/fonts/" + std::string(kLatinFont)});
  TextShaper shaper(persianOnly);
  auto layout = shaper.layout("گل Goal", {});
  // Stderr stays off until the layout is done, since shaping logs warnings as well as loading.
  base::Log::setStderrEnabled(true);
  base::Log::removeSink(sink);
  ASSERT_EQ(persianOnly.size(), 1u);
  int boxes = 0;
  // Glyph 0 is a font's missing-glyph box. The four letters of "Goal" give four.
  for (const PlacedGlyph& g : layout->glyphs) boxes += g.glyph == 0;
  EXPECT_EQ(boxes, 4);
  EXPECT_GT(layout->width, 0);
  ASSERT_FALSE(warnings.empty());
  // U+006C is the l ending "Goal", the last character without a glyph.
  EXPECT_NE(warnings.back().find("U+006C"), std::string::npos) << warnings.back();
}

}  // namespace
}  // namespace vandrel::engine::text::testing
