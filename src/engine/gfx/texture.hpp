#pragma once
// RGBA8 images as GL textures (linear filtering, clamped edges). Image row 0 goes to texture row 0,
// which the quad pass maps to the top of its rectangle.

#include "engine/gfx/gl_objects.hpp"
#include "engine/gfx/image.hpp"

namespace vandrel::engine::gfx {

GlTexture uploadTexture(const Image& image);
// Replaces the pixels; the texture is resized when the image size differs.
void updateTexture(const GlTexture& texture, const Image& image);

}  // namespace vandrel::engine::gfx
