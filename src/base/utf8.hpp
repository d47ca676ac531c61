#pragma once
// UTF-8 and code points, for shaping (which must keep every byte's place), for typed text
// (which must refuse what is not well formed) and for text from outside the game (stored values,
// settings, level files), which is made well formed where it enters.
//
// The module depends on nothing but the standard library and is built into the platform library,
// the lowest layer, so the store and the settings loader use it as the engine does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::base {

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
// True when the whole text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view text);
// The text with every malformed byte replaced by U+FFFD, as decodeUtf8Lenient reads it; a
// well-formed text comes back unchanged.
std::string validUtf8(std::string_view text);
// Code points in text, counting each malformed byte as one.
std::size_t countCodePoints(std::string_view text);

}  // namespace vandrel::base
