/*
 * Makes pictures from raw pixels, a single colour or a file. fromPixels refuses bad sizes with a
 * message, whereas solid forces its arguments into range and so has no error to report.
 * loadPictureFile only reads the bytes and leaves judging them to decodePicture.
 */
#include "engine/ui/picture.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vandrel::engine::ui {

PictureResult Picture::fromPixels(std::string id, int width, int height, std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return fail("picture " + id + ": size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside 1.." + std::to_string(kMaxSide));
  // Both sides are bounded by now, so the product cannot overflow; a 2 x 3 picture needs 24 bytes.
  std::size_t expected = std::size_t(width) * std::size_t(height) * 4;
  if (rgba.size() != expected)
    return fail("picture " + id + ": " + std::to_string(rgba.size()) + " bytes of pixels, expected " +
                std::to_string(expected));
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<const Picture>(new Picture(std::move(id), width, height, std::move(rgba)));
}

std::shared_ptr<const Picture> Picture::solid(std::string id, int width, int height,
                                              const glm::vec4& colour) {
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  // The cast below truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128, and 1 becomes
  // 255.5 and then 255.
  glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<std::uint8_t>(c.r);
    rgba[i + 1] = static_cast<std::uint8_t>(c.g);
    rgba[i + 2] = static_cast<std::uint8_t>(c.b);
    rgba[i + 3] = static_cast<std::uint8_t>(c.a);
  }
  return std::shared_ptr<const Picture>(new Picture(std::move(id), width, height, std::move(rgba)));
}

glm::u8vec4 Picture::pixel(int x, int y) const {
  // Coordinates outside the picture read the nearest edge pixel.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
  return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

PictureResult loadPictureFile(std::string id, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("picture " + id + ": cannot read " + path);
  // Stream buffer iterators copy raw bytes without skipping whitespace.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodePicture(std::move(id), bytes);
}

}  // namespace vandrel::engine::ui
