#include <algorithm>

#include "engine/text/persian_text_fixture.hpp"

namespace vandrel::engine::text::testing {
namespace {

using Shaping = PersianText;

// "کتاب": kaf, teh and alef join (initial, medial, final); beh follows alef, which never joins to
// the left, so beh stays isolated. Catches shaping the visual string or letters one by one.
TEST_F(Shaping, LettersTakeTheirJoiningFormsInsideAWord) {
  const std::string word = "کتاب";
  const TextLayout& joined = shape(word);
  ASSERT_EQ(joined.glyphs.size(), 4u);
  struct Letter {
    std::uint32_t offset;
    bool joins;
  } letters[] = {{0, true}, {2, true}, {4, true}, {6, false}};
  for (const Letter& letter : letters) {
    const TextLayout& alone = shape(word.substr(letter.offset, 2));
    ASSERT_EQ(alone.glyphs.size(), 1u);
    const auto inWord = glyphsAt(joined, letter.offset);
    ASSERT_EQ(inWord.size(), 1u) << letter.offset;
    EXPECT_NE(inWord[0].glyph, 0u);
    if (letter.joins) {
      EXPECT_NE(inWord[0].glyph, alone.glyphs[0].glyph)
          << "letter at byte " << letter.offset << " is not joined";
    } else {
      EXPECT_EQ(inWord[0].glyph, alone.glyphs[0].glyph) << "letter at byte " << letter.offset;
    }
  }
}

TEST_F(Shaping, PersianRunsGoRightToLeftWithTheFirstWordOnTheRight) {
  const TextLayout& layout = shape("کتاب خوب");
  EXPECT_TRUE(layout.rightToLeft);
  ASSERT_FALSE(layout.glyphs.empty());
  // Left to right on screen, the characters come in falling logical order.
  for (std::size_t i = 1; i < layout.glyphs.size(); ++i)
    EXPECT_LT(layout.glyphs[i].cluster, layout.glyphs[i - 1].cluster);
  EXPECT_EQ(layout.glyphs.back().cluster, 0u);
  EXPECT_TRUE(std::all_of(layout.glyphs.begin(), layout.glyphs.end(), [](auto& g) { return g.rightToLeft; }));
}

// With ZWNJ, "می" stays apart from "خواهم": yeh takes its final form and the joiner takes no room.
TEST_F(Shaping, ZwnjBreaksTheJoinWithoutAdvance) {
  const TextLayout& apart = shape("می\u200Cخواهم");
  const TextLayout& joined = shape("میخواهم");
  const auto zwnj = glyphsAt(apart, 4);
  ASSERT_EQ(zwnj.size(), 1u);
  EXPECT_EQ(zwnj[0].advance, 0.0f);
  EXPECT_EQ(zwnj[0].font, 0u) << "ZWNJ must be shaped with the Persian run";
  const auto yehApart = glyphsAt(apart, 2);
  const auto yehJoined = glyphsAt(joined, 2);
  ASSERT_EQ(yehApart.size(), 1u);
  ASSERT_EQ(yehJoined.size(), 1u);
  EXPECT_NE(yehApart[0].glyph, yehJoined[0].glyph);
  // Khah starts a new word after the joiner, but continues one without it; the last meem is final
  // either way.
  EXPECT_NE(glyphsAt(apart, 7).at(0).glyph, glyphsAt(joined, 4).at(0).glyph);
  EXPECT_EQ(glyphsAt(apart, 15).at(0).glyph, glyphsAt(joined, 12).at(0).glyph);
}

// Numbers read left to right inside a right-to-left line, in Persian and in Latin digits.
TEST_F(Shaping, PersianAndLatinDigitsHaveGlyphsAndReadLeftToRight) {
  struct Case {
    const char* digits;
    std::uint32_t bytesPerDigit;
  } cases[] = {{"۰۱۲۳۴۵۶۷۸۹", 2}, {"0123456789", 1}};
  for (const Case& c : cases) {
    const std::string text = std::string("سطح ") + c.digits;
    const TextLayout& layout = shape(text);
    const std::uint32_t first = 7;  // "سطح " is seven bytes
    std::vector<PlacedGlyph> digits;
    for (std::uint32_t d = 0; d < 10; ++d) {
      const auto at = glyphsAt(layout, first + d * c.bytesPerDigit);
      ASSERT_EQ(at.size(), 1u) << c.digits << " digit " << d;
      EXPECT_NE(at[0].glyph, 0u) << c.digits << " digit " << d << " has no glyph";
      EXPECT_GT(at[0].advance, 0.0f);
      digits.push_back(at[0]);
    }
    for (std::size_t d = 1; d < digits.size(); ++d) EXPECT_GT(digits[d].x, digits[d - 1].x) << c.digits;
    // The word before the number is on its right.
    EXPECT_GT(glyphsAt(layout, 0).at(0).x, digits.back().x) << c.digits;
  }
  EXPECT_NE(shape("۴").glyphs.at(0).glyph, shape("4").glyphs.at(0).glyph);
}

TEST_F(Shaping, LatinWordInPersianTextUsesTheLatinFontInItsPlace) {
  const std::string text = "سلام Vandrel دنیا";
  const TextLayout& layout = shape(text);
  const std::uint32_t latinBegin = 9, latinEnd = 16, lastWord = 17;  // byte offsets
  float latinLeft = 1e9f, latinRight = -1e9f;
  std::vector<PlacedGlyph> latin;
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.cluster < latinBegin || g.cluster >= latinEnd) continue;
    latin.push_back(g);
    latinLeft = std::min(latinLeft, g.x);
    latinRight = std::max(latinRight, g.x + g.advance);
  }
  ASSERT_EQ(latin.size(), 7u);
  for (std::size_t i = 0; i < latin.size(); ++i) {
    EXPECT_EQ(latin[i].font, 1u) << "Latin letters need the Latin font";
    EXPECT_FALSE(latin[i].rightToLeft);
    EXPECT_NE(latin[i].glyph, 0u);
    if (i > 0) {
      EXPECT_GT(latin[i].cluster, latin[i - 1].cluster) << "Latin must read left to right";
    }
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.cluster < latinBegin - 1) {
      EXPECT_GE(g.x, latinRight) << "the first word belongs right of the Latin";
    }
    if (g.cluster >= lastWord) {
      EXPECT_LE(g.x + g.advance, latinLeft) << "the last word belongs left of it";
    }
  }
}

TEST_F(Shaping, BracketsAreMirroredInRightToLeftText) {
  // "(خوب)": the opening bracket is on the right and must look like ")"; shaped alone LTR it would
  // be the glyph of "(".
  const TextLayout& rtl = shape("(خوب)");
  const TextLayout& closing = shape(")", {.direction = BaseDirection::Ltr});
  EXPECT_EQ(glyphsAt(rtl, 0).at(0).glyph, closing.glyphs.at(0).glyph);
  EXPECT_GT(glyphsAt(rtl, 0).at(0).x, glyphsAt(rtl, 7).at(0).x);
}

TEST_F(Shaping, AutoDirectionFollowsTheFirstStrongLetter) {
  EXPECT_FALSE(shape("Goal! گل", {.direction = BaseDirection::Auto}).rightToLeft);
  EXPECT_TRUE(shape("گل Goal!", {.direction = BaseDirection::Auto}).rightToLeft);
  EXPECT_TRUE(shape("123", {.direction = BaseDirection::Auto}).rightToLeft) << "no strong letter: Persian UI";
  EXPECT_FALSE(shape("گل", {.direction = BaseDirection::Ltr}).rightToLeft);
}

}  // namespace
}  // namespace vandrel::engine::text::testing
