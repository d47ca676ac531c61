#pragma once
// UTF-8 to code points, keeping where each code point starts so glyphs can point back into the text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::engine::text {

struct DecodedText {
  std::u32string codepoints;
  std::vector<std::uint32_t> byteOffsets;  // one per code point
};

// Malformed sequences decode to U+FFFD, one per offending byte, so nothing is silently lost.
DecodedText decodeUtf8(std::string_view utf8);

}  // namespace vandrel::engine::text
