#pragma once
// PNG files of RGBA8 images (stb_image_write / stb_image).

#include <string>

#include "base/result.hpp"
#include "engine/gfx/image.hpp"

namespace vandrel::engine::gfx {

// Fails with the reason when the image is empty or the file cannot be written.
Result<void> writePng(const std::string& path, const Image& image);
// The image (any PNG, converted to RGBA8), or the reason it could not be read.
Result<Image> readPng(const std::string& path);

}  // namespace vandrel::engine::gfx
