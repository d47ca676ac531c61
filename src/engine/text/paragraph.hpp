#pragma once
// One paragraph (text between hard line breaks) after bidi analysis and shaping, before it is cut
// into lines. Internal to the text shaper; indices are code points within the paragraph.

#include <fribidi.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/font_set.hpp"
#include "engine/text/text_layout.hpp"

namespace vandrel::engine::text {

struct ShapedGlyph {
  std::uint16_t font = 0;
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;                    // first code point of the glyph's cluster
  float advance = 0, xOffset = 0, yOffset = 0;  // pixels, y up as HarfBuzz gives it
};

// A stretch of one bidi level drawn with one font, shaped as a whole.
struct ShapedRun {
  std::size_t begin = 0, end = 0;
  FriBidiLevel level = 0;
  std::uint16_t font = 0;
  std::vector<ShapedGlyph> glyphs;  // HarfBuzz's output order: visual, left to right
};

struct ShapedParagraph {
  std::u32string_view text;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  std::vector<ShapedRun> runs;
  std::vector<std::size_t> runOf;   // run index of every code point
  std::vector<float> advances;      // a cluster's width is carried by its first code point
  std::vector<bool> clusterStarts;  // places a line may be cut inside a word
};

// The text view must outlive the result.
ShapedParagraph shapeParagraph(const FontSet& fonts, std::u32string_view text, BaseDirection direction,
                               float pixelSize);

bool isBreakingSpace(char32_t c);

struct LineRange {
  std::size_t begin = 0, end = 0;
};
// Greedy wrapping at spaces; a word wider than the line is cut between clusters. maxWidth <= 0
// keeps the paragraph on one line.
std::vector<LineRange> breakLines(const ShapedParagraph& paragraph, float maxWidth);

}  // namespace vandrel::engine::text
