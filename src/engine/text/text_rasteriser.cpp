/*
 * Walks the placed glyphs of a finished layout, fetches each bitmap from the atlas at the layout's
 * pixel size, and blends its coverage into the image in the given colour. Positions come from the
 * layout, so nothing is measured or advanced here.
 */
#include "engine/text/text_rasteriser.hpp"

#include <cmath>

namespace vandrel::engine::text {

void drawText(const TextLayout& layout, GlyphAtlas& atlas, gfx::Image& image, float left, float top,
              gfx::Rgba8 colour) {
  for (const PlacedGlyph& placed : layout.glyphs) {
    const AtlasGlyph* g = atlas.glyph(placed.font, placed.glyph, layout.style.pixelSize);
    // Skipping a blank glyph, such as a space, leaves its gap intact because later glyphs carry
    // their own positions.
    if (!g || g->width == 0) continue;
    // Whole-pixel origins keep stems sharp; the glyph bitmaps are hinted for that.
    int originX = static_cast<int>(std::lround(left + placed.x)) + g->left;
    // The bitmap's top is measured upwards from the baseline while image rows count downwards,
    // hence the subtraction.
    int originY = static_cast<int>(std::lround(top + placed.baseline)) - g->top;
    if (placed.inkScale != 1.0f) {
      // The larger rendering takes the small one's ink centre.
      const AtlasGlyph* big =
          atlas.glyph(placed.font, placed.glyph, layout.style.pixelSize * placed.inkScale);
      if (big && big->width > 0) {
        originX += (g->width - big->width) / 2;
        originY += (g->height - big->height) / 2;
        g = big;
      }
    }
    for (int row = 0; row < g->height; ++row)
      for (int column = 0; column < g->width; ++column)
        image.blend(originX + column, originY + row, colour, atlas.coverageAt(g->x + column, g->y + row));
  }
}

gfx::Image renderText(const TextLayout& layout, GlyphAtlas& atlas, gfx::Rgba8 colour) {
  gfx::Image image(static_cast<int>(std::ceil(layout.width)), static_cast<int>(std::ceil(layout.height)));
  drawText(layout, atlas, image, 0, 0, colour);
  return image;
}

}  // namespace vandrel::engine::text
