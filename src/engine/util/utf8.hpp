#pragma once
// UTF-8 and code points, for shaping (which must keep every byte's place) and for typed text
// (which must refuse what is not well formed).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::engine {

struct DecodedText {
  std::u32string codepoints;
  std::vector<std::uint32_t> byteOffsets;  // where each code point starts in the text
};

// Malformed sequences decode to U+FFFD, one per offending byte, so nothing is silently lost.
DecodedText decodeUtf8Lenient(std::string_view utf8);
// The code points of well-formed UTF-8; nothing on a malformed, overlong or surrogate sequence.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);
std::string encodeUtf8(const std::vector<char32_t>& codePoints);
void appendUtf8(std::string& out, char32_t codePoint);
// Code points in text, counting each malformed byte as one.
std::size_t countCodePoints(std::string_view text);

}  // namespace vandrel::engine
