/*
 * Converts between UTF-8 bytes and code points, with two answers to malformed input: the strict
 * paths report it, and the lenient ones put U+FFFD in its place and go on at the next byte.
 * Overlong forms, surrogates and values past U+10FFFF count as malformed in both. The two decoders
 * carry their own copies of these tests beside validSequenceAt, so a change to the rules has to be
 * made in all three.
 */
#include "base/utf8.hpp"

namespace vandrel::base {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
  // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms,
  // and from 0xF5 on the value would pass U+10FFFF.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The length of the well-formed sequence at text[i], or 0 when the byte there starts none.
std::size_t validSequenceAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = sequenceLength(lead);
  if (length <= 1) return static_cast<std::size_t>(length);
  // A sequence cut off by the end of the text is malformed; this also keeps the loop below inside
  // the view.
  if (i + static_cast<std::size_t>(length) > text.size()) return 0;
  // The shift leaves only the payload bits of the lead byte, and each further byte adds six. For
  // E2 82 AC the mask is 0x0F: 2, then 130, then 8364, which is U+20AC.
  char32_t value = lead & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // The smallest value that needs this many bytes. E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong.
  const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return static_cast<std::size_t>(length);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = validSequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string validUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  // Each replaced byte grows from one to three, so the 8 spare bytes cover four of them before the
  // string has to grow again.
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = validSequenceAt(text, i);
    if (n == 0) {
      appendUtf8(out, kReplacement);
      // Only one byte is skipped, so good text right after a bad lead byte survives. A lone E2 82
      // at the end gives two replacements.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

// The two vectors run in parallel: entry n holds a code point and the byte where it began. C3 A9
// FF 61 gives U+00E9, U+FFFD and U+0061 at offsets 0, 2 and 3. Offsets are stored in 32 bits,
// which limits how long a text they can describe.
DecodedText decodeUtf8Lenient(std::string_view utf8) {
  DecodedText out;
  out.codepoints.reserve(utf8.size());
  out.byteOffsets.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = sequenceLength(lead);
    char32_t cp = kReplacement;
    // These defaults stand unless a sequence passes every test, so any failure yields one U+FFFD
    // and moves on by one byte, as validUtf8 does.
    int used = 1;
    if (length == 1) {
      cp = lead;
    } else if (length > 1 && i + length <= utf8.size()) {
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

// One malformed sequence discards the whole result. An empty text is valid and gives an empty
// vector, not nullopt.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead test is looser than sequenceLength: C0 and F5 get through here and are stopped by
    // the value test below.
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
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

// `cp` is encoded as it comes, with no test for surrogates or the upper limit, so the caller must
// pass a valid code point. U+FFFD becomes EF BF BD.
void appendUtf8(std::string& out, char32_t cp) {
  auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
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

// Counts the bytes that are not continuation bytes, so C3 A9 counts as 1. This matches the
// decoders only for well-formed text: a stray continuation byte adds nothing here but becomes a
// U+FFFD in decodeUtf8Lenient.
std::size_t countCodePoints(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace vandrel::base
