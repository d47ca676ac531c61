#pragma once
// Draws a laid-out text into an RGBA8 image on the CPU: for tests, screenshots of text alone, and
// as a texture source for the GL renderer.

#include "engine/gfx/image.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_layout.hpp"

namespace vandrel::engine::text {

// Blends the text over the image with the box's top-left corner at (left, top); ink that falls
// outside the image is dropped.
void drawText(const TextLayout& layout, GlyphAtlas& atlas, gfx::Image& image, float left, float top,
              gfx::Rgba8 colour);

// A transparent image the size of the text's box (rounded up), with the text drawn in it.
gfx::Image renderText(const TextLayout& layout, GlyphAtlas& atlas, gfx::Rgba8 colour);

}  // namespace vandrel::engine::text
