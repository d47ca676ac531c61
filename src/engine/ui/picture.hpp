#pragma once
// Pictures for the UI: RGBA8 pixels, immutable once made, shared by every image that shows them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "base/result.hpp"

namespace vandrel::engine::ui {

class Picture;
// A picture, or a message saying why it could not be made.
using PictureResult = Result<std::shared_ptr<const Picture>>;

class Picture {
 public:
  // Larger pictures are refused: nothing the game shows needs them, and a hostile download
  // must not be able to make us allocate gigabytes.
  static constexpr int kMaxSide = 4096;

  // width * height * 4 bytes, rows top to bottom; a message when the sizes do not fit.
  static PictureResult fromPixels(std::string id, int width, int height, std::vector<std::uint8_t> rgba);
  // One colour (components 0..1) everywhere; for placeholders and pictures made in code.
  static std::shared_ptr<const Picture> solid(std::string id, int width, int height, const glm::vec4& colour);

  const std::string& id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // The pixel at (x, y), components 0..255; (0, 0) is the top-left corner.
  glm::u8vec4 pixel(int x, int y) const;
  // Where the picture is held, as a fraction of its size (the middle unless set).
  glm::vec2 pivot() const { return pivot_; }

 private:
  Picture(std::string id, int width, int height, std::vector<std::uint8_t> rgba)
      : id_(std::move(id)), width_(width), height_(height), rgba_(std::move(rgba)) {}

  std::string id_;
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  glm::vec2 pivot_{0.5f, 0.5f};
};

// A PNG or JPEG file's bytes (as downloaded); a message when they are not a picture we accept.
PictureResult decodePicture(std::string id, std::span<const std::uint8_t> bytes);
PictureResult loadPictureFile(std::string id, const std::string& path);

}  // namespace vandrel::engine::ui
