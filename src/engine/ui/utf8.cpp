/*
 * Converts between UTF-8 bytes and code points. Decoding is all or nothing: the first bad sequence
 * discards what was read before it. Encoding checks nothing, so its input must already be valid
 * code points.
 */
#include "engine/ui/utf8.hpp"

namespace vandrel::engine::ui {

std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the number of continuation bytes: 0xC3 >> 5 is 6, so one
    // follows. A stray 0x80 fits no row and gets -1.
    int extra = byte < 0x80           ? 0
                : (byte >> 5) == 0x6  ? 1
                : (byte >> 4) == 0xE  ? 2
                : (byte >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0) return std::nullopt;
    static constexpr unsigned kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = byte & kLeadMask[extra];
    for (int k = 1; k <= extra; ++k) {
      if (i + std::size_t(k) >= text.size()) return std::nullopt;
      auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length. The bytes C0 AF decode to 0x2F with one extra
    // byte, which is below 0x80, so the overlong form is refused.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

std::string encodeUtf8(const std::vector<char32_t>& codePoints) {
  std::string out;
  for (char32_t cp : codePoints) appendUtf8(out, cp);
  return out;
}

std::size_t countCodePoints(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace vandrel::engine::ui
