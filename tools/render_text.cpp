// Renders a UTF-8 text to a PNG so that shaping, direction and wrapping can be checked by eye.
//   render_text "TEXT" OUT.png [--size PX] [--width PX] [--align right|centre|left]
//                              [--direction rtl|ltr|auto] [--fonts DIR]

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/numbers.hpp"
#include "engine/gfx/png.hpp"
#include "engine/text/font_set.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_rasteriser.hpp"
#include "engine/text/text_shaper.hpp"

namespace {

using namespace vandrel::engine;
using namespace vandrel::base;

// Returns 2 so that main can print the reason and end in one statement; 1 is the code for failures
// after the arguments were accepted.
int usage(const char* why) {
  std::fprintf(stderr,
               "render_text: %s\n"
               "usage: render_text TEXT OUT.png [--size PX] [--width PX] [--align right|centre|left]\n"
               "                   [--direction rtl|ltr|auto] [--fonts DIR]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage("needs a text and an output file");
  const std::string textArg = argv[1];
  const std::string outPath = argv[2];
  text::TextStyle style;
  style.pixelSize = 48;
  std::string fontDir(text::kSystemFontDir);
  for (int i = 3; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Every option takes a value, so this is checked before the name is looked at: a lone unknown
    // flag at the end gets this message, not "unknown option".
    if (i + 1 >= argc) return usage("every option needs a value");
    // Steps over the value here; the loop's own step then lands on the next flag.
    const std::string_view value = argv[++i];
    if (flag == "--size" || flag == "--width") {
      auto number = parseDecimal(value);
      // The bounds are inclusive and shared by both options, and the conditional below picks the
      // field that receives the number.
      if (!number || *number < 0 || *number > 8192) return usage("sizes are numbers of pixels");
      (flag == "--size" ? style.pixelSize : style.maxWidth) = static_cast<float>(*number);
    } else if (flag == "--align") {
      if (value == "right")
        style.alignment = text::Alignment::Right;
      else if (value == "centre" || value == "center")
        style.alignment = text::Alignment::Centre;
      else if (value == "left")
        style.alignment = text::Alignment::Left;
      else
        return usage("--align takes right, centre or left");
    } else if (flag == "--direction") {
      if (value == "rtl")
        style.direction = text::BaseDirection::Rtl;
      else if (value == "ltr")
        style.direction = text::BaseDirection::Ltr;
      else if (value == "auto")
        style.direction = text::BaseDirection::Auto;
      else
        return usage("--direction takes rtl, ltr or auto");
    } else if (flag == "--fonts") {
      fontDir = value;
    } else {
      return usage("unknown option");
    }
  }

  text::FontSet fonts = text::FontSet::loadDefault(fontDir);
  text::TextShaper shaper(fonts);
  text::GlyphAtlas atlas(fonts);
  auto layout = shaper.layout(textArg, style);
  // With no glyphs there is no box worth drawing, so the run ends before an image is made or the
  // output file is touched.
  if (layout->glyphs.empty()) {
    std::fprintf(stderr, "render_text: nothing to draw (see the log above)\n");
    return 1;
  }

  // A white card with a margin, and the text's box outlined in light grey.
  const int margin = 16;
  // Rounds up so that a fraction of a pixel still gets a column: a width of 100.2 gives a box of
  // 101 and an image of 101 + 32 = 133.
  const int boxWidth = static_cast<int>(std::ceil(layout->width));
  const int boxHeight = static_cast<int>(std::ceil(layout->height));
  gfx::Image image(boxWidth + 2 * margin, boxHeight + 2 * margin, {255, 255, 255, 255});
  const gfx::Rgba8 grey{200, 200, 200, 255};
  // The frame lies one pixel outside the box and takes in the corners: for a 101 pixel box, x runs
  // from 15 to 117.
  for (int x = margin - 1; x <= margin + boxWidth; ++x) {
    image.set(x, margin - 1, grey);
    image.set(x, margin + boxHeight, grey);
  }
  for (int y = margin - 1; y <= margin + boxHeight; ++y) {
    image.set(margin - 1, y, grey);
    image.set(margin + boxWidth, y, grey);
  }
  // Drawn after the frame so that a glyph reaching past the box lands over the grey line; the two
  // margins move the text to the box's corner.
  text::drawText(*layout, atlas, image, margin, margin, {20, 20, 60, 255});

  if (auto written = gfx::writePng(outPath, image); !written.ok()) {
    std::fprintf(stderr, "render_text: %s\n", written.error().c_str());
    return 1;
  }
  std::printf("%s: %d x %d, %zu lines, %zu glyphs\n", outPath.c_str(), image.width(), image.height(),
              layout->lines.size(), layout->glyphs.size());
  return 0;
}
