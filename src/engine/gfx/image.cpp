/*
 * Creates, reads and changes RGBA8 pixels kept in one byte vector, row after row; blend() tests
 * its point itself and then works through at() and set(), which only assert theirs.
 */
#include "engine/gfx/image.hpp"

#include <algorithm>
#include <cassert>

namespace vandrel::engine::gfx {

Image::Image(int width, int height, Rgba8 colour) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // One zero side clears the other, so 5x0 becomes 0x0 and compares equal to a default-made Image.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  fill(colour);
}

Rgba8 Image::at(int x, int y) const {
  assert(contains(x, y));
  const std::uint8_t* p = pixels_.data() + offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba8 colour) {
  assert(contains(x, y));
  std::uint8_t* p = pixels_.data() + offset(x, y);
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
  p[3] = colour.a;
}

void Image::blend(int x, int y, Rgba8 colour, std::uint8_t coverage) {
  // Past this test srcA is above 0, so outA is too and channel() can divide by it.
  if (!contains(x, y) || coverage == 0 || colour.a == 0) return;
  const float srcA = (colour.a / 255.0f) * (coverage / 255.0f);
  const Rgba8 dst = at(x, y);
  const float dstA = dst.a / 255.0f;
  const float outA = srcA + dstA * (1.0f - srcA);
  auto channel = [&](std::uint8_t s, std::uint8_t d) {
    // Weights both colours by alpha, then divides by outA to return to straight alpha: opaque
    // white at coverage 128 over opaque black gives 255 * 0.502 = 128.
    const float v = (s * srcA + d * dstA * (1.0f - srcA)) / outA;
    return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
  };
  set(x, y,
      {channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b),
       static_cast<std::uint8_t>(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f))});
}

void Image::fill(Rgba8 colour) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = colour.r;
    pixels_[i + 1] = colour.g;
    pixels_[i + 2] = colour.b;
    pixels_[i + 3] = colour.a;
  }
}

}  // namespace vandrel::engine::gfx
