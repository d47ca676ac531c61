#pragma once
// PNG files of RGBA8 images (stb_image_write / stb_image).

#include <string>
#include <variant>

#include "engine/gfx/image.hpp"

namespace vandrel::engine::gfx {

// False with the reason in error when the image is empty or the file cannot be written.
bool writePng(const std::string& path, const Image& image, std::string& error);
// The image (any PNG, converted to RGBA8), or the reason it could not be read.
std::variant<Image, std::string> readPng(const std::string& path);

}  // namespace vandrel::engine::gfx
