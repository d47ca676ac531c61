/*
 * Builds a PNG file in memory, uncompressed. encodePng puts a filter byte before each row,
 * zlibStored wraps the rows in stored blocks, and chunk frames each part with its length and CRC.
 * The bytes gather in std::string buffers, where zero bytes are ordinary content.
 */
#include "server/media/png_file.hpp"

#include <array>
#include <string_view>

namespace vandrel::server {
namespace {

std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void bigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts data alone, while the CRC covers type and data: IHDR's 13 bytes give the
// length 00 00 00 0D.
void chunk(std::string& out, std::string_view type, std::string_view data) {
  bigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type) + std::string(data);
  out += typed;
  bigEndian(out, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(std::string_view raw) {
  std::string z = {'\x78', '\x01'};
  constexpr std::size_t kBlock = 65535;
  std::size_t at = 0;
  // The test comes last so that empty input still gets its final block. The banner's 307360 raw
  // bytes make five blocks: four of 65535 and a last one of 45220.
  do {
    std::size_t n = std::min(kBlock, raw.size() - at);
    bool last = at + n == raw.size();
    z.push_back(last ? '\x01' : '\x00');
    auto len = static_cast<std::uint16_t>(n);
    auto nlen = static_cast<std::uint16_t>(~len);
    z.push_back(static_cast<char>(len & 0xFF));
    z.push_back(static_cast<char>(len >> 8));
    z.push_back(static_cast<char>(nlen & 0xFF));
    z.push_back(static_cast<char>(nlen >> 8));
    z.append(raw.substr(at, n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    // Reducing at every byte keeps both sums below 65536, so they fit the two halves of the
    // checksum; the single byte 97 gives a = b = 98.
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  bigEndian(z, (b << 16) | a);
  return z;
}

}  // namespace

// rgba must hold at least width * height * 4 bytes, since each row is copied from its computed
// offset.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string raw;
  const auto row = static_cast<std::size_t>(width) * 4;
  raw.reserve((row + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');  // filter: none
    raw.append(reinterpret_cast<const char*>(rgba.data()) + row * static_cast<std::size_t>(y), row);
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  bigEndian(header, static_cast<std::uint32_t>(width));
  bigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string{'\x08', '\x06', '\x00', '\x00', '\x00'};  // 8 bits, RGBA, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlibStored(raw));
  chunk(png, "IEND", "");
  return png;
}

}  // namespace vandrel::server
