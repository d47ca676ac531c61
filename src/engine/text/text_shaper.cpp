/*
 * Answers layout requests from a least-recently-used cache keyed by text and style, and shapes on
 * a miss. Shaping decodes the text, splits it into paragraphs, breaks those into lines and places
 * each line's glyphs from x = 0. A last pass shifts glyphs to their aligned position and baseline,
 * since the box width may depend on the widest line.
 */
#include "engine/text/text_shaper.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "base/utf8.hpp"
#include "engine/text/paragraph.hpp"

namespace vandrel::engine::text {

namespace {

constexpr float kLargestPixelSize = 1024.0f;

bool isParagraphBreak(char32_t c) {
  return c == U'\n' || c == 0x2029;
}

struct VerticalMetrics {
  float ascent = 0, descent = 0, lineGap = 0;
};

// Tall enough for every font in the set, so no glyph leaves its line's box.
VerticalMetrics verticalMetrics(const FontSet& fonts, float pixelSize) {
  VerticalMetrics v;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const FontMetrics& m = fonts.font(i).metrics();
    const float scale = pixelSize / static_cast<float>(m.unitsPerEm);
    v.ascent = std::max(v.ascent, m.ascender * scale);
    // Descenders are negative in font units, so the sign is turned: -300 of 1000 units at 20 px
    // gives a descent of 6.
    v.descent = std::max(v.descent, -m.descender * scale);
    // The gap comes from the first font alone, and a negative one counts as 0.
    if (i == 0) v.lineGap = std::max(0.0f, m.lineGap * scale);
  }
  return v;
}

// One segment of a line: code points of one run at one level (trailing-space rules can split a run).
struct Segment {
  std::size_t begin, end, run;
  FriBidiLevel level;
};

// Appends the line's glyphs to layout in visual order, left to right from x = 0; returns its width.
float placeLine(const ShapedParagraph& p, LineRange range, const std::vector<std::uint32_t>& byteOffsets,
                std::size_t paragraphStart, TextLayout& layout) {
  // Trailing spaces take no part in the line's width, so aligned text ends at its last visible
  // word. Dropping the carriage return keeps CRLF text from showing a box.
  std::size_t end = range.end;
  while (end > range.begin && (isBreakingSpace(p.text[end - 1]) || p.text[end - 1] == U'\r')) --end;
  if (end == range.begin) return 0;

  // FriBidi rewrites the levels of trailing whitespace, so it gets a copy; the paragraph's own
  // levels are still needed for its other lines.
  std::vector<FriBidiLevel> levels = p.levels;
  std::vector<FriBidiStrIndex> visual(p.text.size());
  // FriBidi permutes the map it is given, so it must start as the identity. Afterwards visual[v]
  // is the logical index of the character shown at position v.
  std::iota(visual.begin(), visual.end(), 0);
  if (fribidi_reorder_line(0, p.types.data(), static_cast<FriBidiStrIndex>(end - range.begin),
                           static_cast<FriBidiStrIndex>(range.begin), p.direction, levels.data(), nullptr,
                           visual.data()) == 0) {
    std::iota(visual.begin(), visual.end(), 0);
  }

  std::vector<Segment> segments;
  std::vector<std::size_t> segmentOf(p.text.size(), 0);
  for (std::size_t i = range.begin; i < end; ++i) {
    if (segments.empty() || p.runOf[i] != segments.back().run || levels[i] != segments.back().level)
      segments.push_back({i, i, p.runOf[i], levels[i]});
    segments.back().end = i + 1;
    segmentOf[i] = segments.size() - 1;
  }
  std::vector<std::size_t> order;
  for (std::size_t v = range.begin; v < end; ++v) {
    // Characters of one segment stay together after reordering, so noting changes lists the
    // segments from left to right. Persian, Latin, Persian in a right-to-left paragraph gives the
    // order 2, 1, 0.
    const std::size_t s = segmentOf[static_cast<std::size_t>(visual[v])];
    if (order.empty() || order.back() != s) order.push_back(s);
  }

  float pen = 0;
  for (std::size_t s : order) {
    const Segment& segment = segments[s];
    const ShapedRun& run = p.runs[segment.run];
    const std::size_t first = layout.glyphs.size();
    for (const ShapedGlyph& g : run.glyphs) {
      // A run can stretch over several lines, so only glyphs whose cluster lies in this segment
      // are taken, in the run's visual order.
      if (g.cluster < segment.begin || g.cluster >= segment.end) continue;
      const char32_t c = p.text[g.cluster];
      const bool zero = c == U'\u06F0' || c == U'\u0660';
      // For now x and baseline hold just the shaping offsets. The vertical one is negated because
      // HarfBuzz measures upwards and the layout downwards; clusters become byte offsets into the
      // whole text, hence the added paragraph start.
      layout.glyphs.push_back({g.font, g.glyph, g.xOffset, -g.yOffset, g.advance,
                               byteOffsets[paragraphStart + g.cluster], (run.level & 1) != 0,
                               zero ? kZeroInkScale : 1.0f});
    }
    // A run shaped one way but placed the other (only spaces, by the trailing-space rule).
    if ((segment.level & 1) != (run.level & 1))
      std::reverse(layout.glyphs.begin() + first, layout.glyphs.end());
    // Offsets shift a glyph without moving the pen: advances of 10 and 12, with an offset of 1 on
    // the second, give x = 0 and 11 and a width of 22.
    for (std::size_t g = first; g < layout.glyphs.size(); ++g) {
      layout.glyphs[g].x += pen;
      pen += layout.glyphs[g].advance;
    }
  }
  return pen;
}

}  // namespace

// A capacity of at least one keeps the newest layout cached, since an entry is added before the
// size is checked.
TextShaper::TextShaper(const FontSet& fonts, std::size_t cacheSize)
    : fonts_(fonts), cacheSize_(std::max<std::size_t>(cacheSize, 1)) {}

std::size_t TextShaper::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<std::string>{}(key.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<float>{}(key.style.pixelSize));
  mix(std::hash<float>{}(key.style.maxWidth));
  mix(static_cast<std::size_t>(key.style.alignment));
  mix(static_cast<std::size_t>(key.style.direction));
  return h;
}

std::shared_ptr<const TextLayout> TextShaper::layout(std::string_view utf8, const TextStyle& style) {
  Key key{std::string(utf8), style};
  if (auto found = index_.find(key); found != index_.end()) {
    // Splicing moves the list node to the front without copying it, so the iterator stored in the
    // index stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->layout;
  }
  // Shared ownership lets a caller keep using a layout after it has been evicted or the cache
  // cleared.
  auto made = std::make_shared<const TextLayout>(shape(utf8, style));
  ++shapeCount_;
  // The list needs its own copy of the key to find the index entry at eviction, so the copy is
  // made before the key is moved into the index.
  entries_.push_front({key, made});
  index_.emplace(std::move(key), entries_.begin());
  if (entries_.size() > cacheSize_) {
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  return made;
}

void TextShaper::clearCache() {
  index_.clear();
  entries_.clear();
}

TextLayout TextShaper::shape(std::string_view utf8, const TextStyle& requested) const {
  TextLayout layout;
  layout.text = std::string(utf8);
  // The layout records the style as requested; corrections below go into the working copy only.
  layout.style = requested;
  TextStyle style = requested;
  if (!std::isfinite(style.pixelSize) || style.pixelSize <= 0 || style.pixelSize > kLargestPixelSize) {
    base::logError("text", "text size " + base::formatInvariant(style.pixelSize) +
                               " px is outside 0-1024; the text is left empty");
    return layout;
  }
  // An unusable width limit means no wrapping rather than an error.
  if (!std::isfinite(style.maxWidth) || style.maxWidth < 0) style.maxWidth = 0;
  if (fonts_.empty()) return layout;

  const VerticalMetrics metrics = verticalMetrics(fonts_, style.pixelSize);
  layout.lineHeight = metrics.ascent + metrics.descent + metrics.lineGap;
  const base::DecodedText decoded = base::decodeUtf8Lenient(utf8);
  // This view and the paragraphs cut from it point into the decoded text, which must therefore
  // live until the loop is done.
  const std::u32string_view all(decoded.codepoints);

  float widest = 0;
  std::size_t start = 0;
  bool first = true;
  // A break at the very end leaves start equal to the size, and one more pass adds an empty line:
  // "a\n" makes two lines. Empty text makes none.
  while (start <= all.size() && !all.empty()) {
    std::size_t stop = start;
    while (stop < all.size() && !isParagraphBreak(all[stop])) ++stop;
    const ShapedParagraph paragraph =
        shapeParagraph(fonts_, all.substr(start, stop - start), style.direction, style.pixelSize);
    if (first) layout.rightToLeft = paragraph.direction == FRIBIDI_PAR_RTL;
    first = false;
    for (LineRange range : breakLines(paragraph, style.maxWidth)) {
      TextLine line;
      line.firstGlyph = layout.glyphs.size();
      line.width = placeLine(paragraph, range, decoded.byteOffsets, start, layout);
      line.glyphCount = layout.glyphs.size() - line.firstGlyph;
      // With an ascent of 20 and a line height of 26, the baselines fall at 20, 46 and 72.
      line.baseline = layout.lines.size() * layout.lineHeight + metrics.ascent;
      widest = std::max(widest, line.width);
      layout.lines.push_back(line);
    }
    if (stop == all.size()) break;
    start = stop + 1;
  }

  layout.width = style.maxWidth > 0 ? style.maxWidth : widest;
  layout.height = layout.lines.size() * layout.lineHeight;
  for (TextLine& line : layout.lines) {
    const float room = layout.width - line.width;
    // A 140 px line in a 200 px box has 60 to spare, so it starts at 60 when right-aligned, 30
    // when centred and 0 when left-aligned.
    line.x = style.alignment == Alignment::Left ? 0 : style.alignment == Alignment::Centre ? room / 2 : room;
    for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      layout.glyphs[g].x += line.x;
      layout.glyphs[g].baseline += line.baseline;
    }
  }
  return layout;
}

}  // namespace vandrel::engine::text
