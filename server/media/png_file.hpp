#pragma once
// PNG files of RGBA8 pixels, written without a compression library (stored deflate blocks): the
// server draws its seeded pictures itself and links no media library.

#include <cstdint>
#include <string>
#include <vector>

namespace vandrel::server {

// The PNG file of `width` x `height` RGBA8 pixels, rows top to bottom.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace vandrel::server
