// The one place stb_image is compiled. Only the two formats the game downloads are enabled, so
// no other decoder of stb's is reachable from outside bytes.

#include <climits>
#include <memory>

#include "engine/ui/picture.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>  // a system header: its own warnings stay quiet

namespace vandrel::engine::ui {

PictureResult decodePicture(std::string id, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return fail("picture " + id + ": no bytes");
  if (bytes.size() > std::size_t(INT_MAX)) return fail("picture " + id + ": too many bytes");
  int width = 0, height = 0, channels = 0;
  const int length = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    return fail("picture " + id + ": not a PNG or JPEG picture (" + stbi_failure_reason() + ")");
  if (width > Picture::kMaxSide || height > Picture::kMaxSide)
    return fail("picture " + id + ": " + std::to_string(width) + "x" + std::to_string(height) +
                " is too large");
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) return fail("picture " + id + ": cannot decode (" + stbi_failure_reason() + ")");
  const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
  return Picture::fromPixels(std::move(id), width, height,
                             std::vector<std::uint8_t>(pixels.get(), pixels.get() + size));
}

}  // namespace vandrel::engine::ui
