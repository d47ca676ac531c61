#pragma once
// UTF-8 to code points and back, for typed text and text direction.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::engine::ui {

// The code points of well-formed UTF-8; nullopt on a malformed, overlong or surrogate sequence.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);
std::string encodeUtf8(const std::vector<char32_t>& codePoints);
void appendUtf8(std::string& out, char32_t codePoint);
// Code points in text, counting each malformed byte as one.
std::size_t countCodePoints(std::string_view text);

}  // namespace vandrel::engine::ui
