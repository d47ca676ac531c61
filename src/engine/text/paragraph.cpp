/*
 * Shapes one paragraph and then finds where its lines end. Shaping goes from bidi levels to a font
 * per character, to runs of equal level and font, to glyphs, whose widths are finally summed per
 * cluster. Line breaking works from those widths and the cluster starts alone, so text is not
 * shaped again when it is wrapped. All per-character arrays share the paragraph's code point
 * indices.
 */
#include "engine/text/paragraph.hpp"

#include <hb.h>

#include <cstdio>
#include <string>

#include "base/log.hpp"

namespace vandrel::engine::text {

namespace {

FriBidiParType resolveDirection(BaseDirection direction, const std::vector<FriBidiCharType>& types) {
  switch (direction) {
    case BaseDirection::Rtl:
      return FRIBIDI_PAR_RTL;
    case BaseDirection::Ltr:
      return FRIBIDI_PAR_LTR;
    case BaseDirection::Auto:
      break;
  }
  // FriBidi answers with a neutral direction when it meets no strong letter, and anything but
  // left-to-right becomes right-to-left here, so a paragraph of digits alone is right-to-left.
  const FriBidiParType found =
      fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
  return found == FRIBIDI_PAR_LTR ? FRIBIDI_PAR_LTR : FRIBIDI_PAR_RTL;
}

// Letters pick the first font that has them; marks, joiners, spaces and punctuation stay with the
// font before them so that a word is shaped in one piece (ZWNJ must sit inside the Persian run).
std::vector<std::uint16_t> chooseFonts(const FontSet& fonts, std::u32string_view text) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<std::uint16_t> chosen(text.size(), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const hb_script_t script = hb_unicode_script(unicode, c);
    const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
    const bool follows = script == HB_SCRIPT_INHERITED || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
    const bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_UNKNOWN;
    // Marks and format characters follow without a glyph check, but a neutral character follows
    // only if the previous font can draw it. In "ab," with the letters in font 1, the comma stays
    // in font 1 even when font 0 has one too; otherwise it would start a new run. The first
    // character has nothing to follow and takes the lookup below.
    if (i > 0 && (follows || (neutral && fonts.font(chosen[i - 1]).hasGlyphFor(c)))) {
      chosen[i] = chosen[i - 1];
    } else {
      chosen[i] = static_cast<std::uint16_t>(fonts.firstCovering(c));
      const bool visible = category != HB_UNICODE_GENERAL_CATEGORY_CONTROL && c != U' ';
      // Index 0 can mean either that font 0 has the character or that none does, so the chosen
      // font is asked again before warning.
      if (visible && !fonts.font(chosen[i]).hasGlyphFor(c)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        base::logWarning("text", std::string("no font has ") + code + "; it shows as a box");
      }
    }
  }
  return chosen;
}

void shapeRun(const FontSet& fonts, const ShapedParagraph& paragraph, float pixelSize, hb_buffer_t* buffer,
              ShapedRun& run) {
  static hb_language_t const persian = hb_language_from_string("fa", -1);
  // Clearing also drops the previous run's direction, script and language, which matters because
  // one buffer serves all runs and the guess below fills in only what is unset.
  hb_buffer_clear_contents(buffer);
  // The whole paragraph goes in as context so letters at run edges keep their joining forms.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(paragraph.text.data()),
                      static_cast<int>(paragraph.text.size()), static_cast<unsigned>(run.begin),
                      static_cast<int>(run.end - run.begin));
  // Odd bidi levels read right to left. Persian digits in a right-to-left paragraph get level 2,
  // so they take the other branch: direction is fixed as left-to-right before the guess, and the
  // language is set once the script turns out to be Arabic.
  if (run.level & 1) {
    hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buffer, persian);
  } else {
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    if (hb_buffer_get_script(buffer) == HB_SCRIPT_ARABIC) hb_buffer_set_language(buffer, persian);
  }
  const Font& font = fonts.font(run.font);
  hb_shape(font.shapingFont(), buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // Converts font units to pixels: at 32 px and 1000 units per em, an advance of 600 becomes 19.2.
  const float scale = pixelSize / static_cast<float>(font.metrics().unitsPerEm);
  run.glyphs.reserve(count);
  for (unsigned g = 0; g < count; ++g) {
    // After shaping, the codepoint field holds a glyph id. Cluster values count from the start of
    // the paragraph rather than of the run, because the whole text was added with an offset, so
    // they index the paragraph's arrays directly.
    run.glyphs.push_back({run.font, infos[g].codepoint, infos[g].cluster, positions[g].x_advance * scale,
                          positions[g].x_offset * scale, positions[g].y_offset * scale});
  }
}

}  // namespace

// The no-break space U+00A0 is left out, so it counts as part of a word and no line is broken at
// it, except when the word itself is too wide.
bool isBreakingSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x200B || c == 0x3000;
}

ShapedParagraph shapeParagraph(const FontSet& fonts, std::u32string_view text, BaseDirection direction,
                               float pixelSize) {
  ShapedParagraph p;
  p.text = text;
  const auto length = static_cast<FriBidiStrIndex>(text.size());
  p.types.resize(text.size());
  p.levels.resize(text.size());
  p.advances.assign(text.size(), 0.0f);
  p.clusterStarts.assign(text.size(), false);
  p.runOf.assign(text.size(), 0);
  if (text.empty() || fonts.empty()) return p;

  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  fribidi_get_bidi_types(chars, length, p.types.data());
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bracket_types(chars, length, p.types.data(), brackets.data());
  p.direction = resolveDirection(direction, p.types);
  if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), length, &p.direction,
                                          p.levels.data()) == 0) {
    // Only fails on allocation; lay the paragraph out in its base direction.
    p.levels.assign(text.size(), p.direction == FRIBIDI_PAR_RTL ? 1 : 0);
  }

  const std::vector<std::uint16_t> chosen = chooseFonts(fonts, text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A change of level or font starts a run, so runs are contiguous and cover the text. The end
    // is then pushed forward one character at a time.
    if (i == 0 || p.levels[i] != p.levels[i - 1] || chosen[i] != chosen[i - 1])
      p.runs.push_back({i, i, p.levels[i], chosen[i], {}});
    p.runs.back().end = i + 1;
    p.runOf[i] = p.runs.size() - 1;
  }

  hb_buffer_t* buffer = hb_buffer_create();
  for (ShapedRun& run : p.runs) {
    shapeRun(fonts, p, pixelSize, buffer, run);
    for (const ShapedGlyph& g : run.glyphs) {
      // Glyphs sharing a cluster add up on its first code point and the others stay at 0. A
      // lam-alef ligature puts its whole width on the lam, so sums are right for ranges cut at
      // cluster starts.
      p.advances[g.cluster] += g.advance;
      p.clusterStarts[g.cluster] = true;
    }
  }
  hb_buffer_destroy(buffer);
  return p;
}

std::vector<LineRange> breakLines(const ShapedParagraph& p, float maxWidth) {
  const std::size_t n = p.text.size();
  // An empty paragraph still yields one empty range, which is what gives a blank line its height.
  if (maxWidth <= 0 || n == 0) return {{0, n}};
  auto widthOf = [&](std::size_t from, std::size_t to) {
    float sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += p.advances[i];
    return sum;
  };

  std::vector<LineRange> lines;
  std::size_t lineStart = 0;
  float lineWidth = 0;  // includes the spaces after its last word, which only count once a word follows
  std::size_t i = 0;
  // Each pass takes one word and the spaces after it; leading spaces count as a word of width 0.
  while (i < n) {
    std::size_t wordEnd = i;
    while (wordEnd < n && !isBreakingSpace(p.text[wordEnd])) ++wordEnd;
    std::size_t spacesEnd = wordEnd;
    while (spacesEnd < n && isBreakingSpace(p.text[spacesEnd])) ++spacesEnd;
    const float wordWidth = widthOf(i, wordEnd);

    // With a limit of 100, a 50 px word and a 10 px space leave 60: a word of 35 stays on the
    // line, while one of 45 makes 105 and starts a new line. The spaces remain with the earlier
    // line, and the first test prevents an empty line before the first word.
    if (i > lineStart && lineWidth + wordWidth > maxWidth) {
      lines.push_back({lineStart, i});
      lineStart = i;
      lineWidth = 0;
    }
    // The break above has already moved such a word to the start of a line, so counting can begin
    // at 0. Three clusters of 40 with a limit of 100 are cut before the third, and the remaining
    // 40 is carried on so that the next word may join it.
    if (wordWidth > maxWidth) {
      // Cut an over-long word between clusters, at least one cluster per line.
      float run = 0;
      for (std::size_t c = i; c < wordEnd; ++c) {
        if (p.clusterStarts[c] && c > lineStart && run + p.advances[c] > maxWidth) {
          lines.push_back({lineStart, c});
          lineStart = c;
          run = 0;
        }
        run += p.advances[c];
      }
      lineWidth = run;
    } else {
      lineWidth += wordWidth;
    }
    lineWidth += widthOf(wordEnd, spacesEnd);
    i = spacesEnd;
  }
  // The last line is still open when the loop ends; adding it makes the ranges cover the whole
  // paragraph without gaps.
  lines.push_back({lineStart, n});
  return lines;
}

}  // namespace vandrel::engine::text
