#pragma once
// A shaped, wrapped and aligned text: glyphs placed in pixels inside the text's box.

#include <cstdint>
#include <string>
#include <vector>

namespace vandrel::engine::text {

enum class Alignment { Right, Centre, Left };

// Paragraph direction: right-to-left for Persian UI, or taken from the first strong letter
// (right-to-left when there is none).
enum class BaseDirection { Rtl, Ltr, Auto };

struct TextStyle {
  float pixelSize = 32.0f;
  float maxWidth = 0.0f;  // wrap to this width in pixels; 0 = never wrap
  Alignment alignment = Alignment::Right;
  BaseDirection direction = BaseDirection::Rtl;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct PlacedGlyph {
  std::uint16_t font = 0;   // index in the FontSet
  std::uint32_t glyph = 0;  // glyph id in that font (0 = missing-glyph box)
  float x = 0;              // glyph origin (pen plus shaping offset), from the box's left edge
  float baseline = 0;       // from the box's top edge, downwards
  float advance = 0;
  std::uint32_t cluster = 0;  // byte offset of the glyph's first character in the text
  bool rightToLeft = false;   // shaped in a right-to-left run
  // Drawn this many times its size about its own ink centre, its advance kept: the Persian and
  // Arabic zeros, whose glyph is a dot a fraction of the other digits' size.
  float inkScale = 1.0f;
};

// How much larger than its font draws it a zero is drawn (kept on its place in the line).
inline constexpr float kZeroInkScale = 1.5f;

struct TextLine {
  float x = 0;  // left edge of the line's ink run inside the box
  float width = 0;
  float baseline = 0;
  std::size_t firstGlyph = 0;
  std::size_t glyphCount = 0;
};

struct TextLayout {
  std::string text;
  TextStyle style;
  std::vector<PlacedGlyph> glyphs;  // line by line, each line left to right
  std::vector<TextLine> lines;
  float width = 0;  // the box: maxWidth when wrapping, else the widest line
  float height = 0;
  float lineHeight = 0;
  bool rightToLeft = false;  // resolved direction of the first paragraph
};

}  // namespace vandrel::engine::text
