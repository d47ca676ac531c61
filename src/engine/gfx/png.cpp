/*
 * Saves an Image as a PNG and loads one back through the stb libraries, turning their failures
 * into Result errors. Writing hands the image's own bytes to the encoder. Reading loads the whole
 * file, decodes it from memory and copies the pixels into a new Image.
 */
#include "engine/gfx/png.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

// The stb_image_write implementation lives in this file only; stb_image's lives with the picture
// decoder (engine/ui/picture_decode.cpp), which reads from memory only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#pragma GCC diagnostic pop

namespace vandrel::engine::gfx {

Result<void> writePng(const std::string& path, const Image& image) {
  if (image.empty()) return fail("nothing to write: the image is empty");
  // Four channels and a stride of rowBytes() match Image's tightly packed rows; stb returns 0 on
  // failure.
  if (stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.data(),
                     static_cast<int>(image.rowBytes())) == 0)
    return fail("cannot write " + path);
  return ok();
}

Result<Image> readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path + ": no such file");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int width = 0, height = 0, channels = 0;
  // The last argument forces RGBA output while channels receives the file's own count: an RGB file
  // sets 3 yet decodes to 4 bytes a pixel. The unique_ptr frees stb's buffer on each return path.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) return fail("cannot read " + path + ": " + stbi_failure_reason());
  Image image(width, height);
  std::memcpy(image.data(), pixels.get(), image.rowBytes() * static_cast<std::size_t>(height));
  return image;
}

}  // namespace vandrel::engine::gfx
