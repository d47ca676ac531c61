/*
 * Decodes UTF-8 in one forward pass: the lead byte gives the expected length, the continuation
 * bytes fill in the value, and a sequence that fails any check consumes one byte so decoding
 * resumes at the next.
 */
#include "engine/text/utf8.hpp"

namespace vandrel::engine::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Continuation bytes end up here, as do 0xC0 and 0xC1, which could only start overlong forms,
  // and 0xF5 upwards, which would pass U+10FFFF.
  return 0;
}

}  // namespace

DecodedText decodeUtf8(std::string_view utf8) {
  DecodedText out;
  out.codepoints.reserve(utf8.size());
  out.byteOffsets.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = sequenceLength(lead);
    char32_t cp = kReplacement;
    int used = 1;
    if (length == 1) {
      cp = lead;
    } else if (length > 1 && i + length <= utf8.size()) {
      // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so E2 82 AC gives 2,
      // then 0x82, then 0x20AC.
      char32_t value = lead & (0xFF >> (length + 1));
      bool valid = true;
      for (int k = 1; k < length && valid; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        valid = (next & 0xC0) == 0x80;
        value = (value << 6) | (next & 0x3F);
      }
      // Reject overlong forms, surrogates and values past U+10FFFF.
      const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      if (valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
        cp = value;
        used = length;
      }
    }
    out.codepoints.push_back(cp);
    out.byteOffsets.push_back(static_cast<std::uint32_t>(i));
    i += used;
  }
  return out;
}

}  // namespace vandrel::engine::text
