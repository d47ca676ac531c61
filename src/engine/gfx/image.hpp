#pragma once
// A CPU-side RGBA8 picture, rows top to bottom, straight (not premultiplied) alpha. Text is drawn
// into one, the framebuffer is read back into one, and PNG files hold one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandrel::engine::gfx {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class Image {
 public:
  Image() = default;
  // Negative sizes count as 0.
  Image(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Callers check contains() first; out-of-range access is a programming error.
  Rgba8 at(int x, int y) const;
  void set(int x, int y, Rgba8 colour);
  // Source-over blend of colour with its alpha scaled by coverage (0-255); ignores points outside.
  void blend(int x, int y, Rgba8 colour, std::uint8_t coverage);
  void fill(Rgba8 colour);

  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t rowBytes() const { return static_cast<std::size_t>(width_) * 4; }

  friend bool operator==(const Image&, const Image&) = default;

 private:
  std::size_t offset(int x, int y) const { return (static_cast<std::size_t>(y) * width_ + x) * 4; }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace vandrel::engine::gfx
