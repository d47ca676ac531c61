/*
 * Builds a name's stored form in one pass: the input is decoded to code points, each is tested
 * against the allowed set, and the kept ones are encoded again. A character outside the set
 * refuses the whole name instead of being dropped.
 */
#include "protocol/display_name.hpp"

#include <vector>

#include "base/utf8.hpp"

namespace vandrel::protocol {

namespace {
constexpr char32_t kZeroWidthNonJoiner = U'\u200C';

bool letterOrDigit(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  // The Arabic letters without their vowel marks, the letters Persian adds, and Persian digits.
  if (c >= U'\u0621' && c <= U'\u064A') return true;
  switch (c) {
    case U'\u067E':  // پ
    case U'\u0686':  // چ
    case U'\u0698':  // ژ
    case U'\u06A9':  // ک
    case U'\u06AF':  // گ
    case U'\u06C0':  // ۀ
    case U'\u06CC':  // ی
      return true;
    default:
      return c >= U'\u06F0' && c <= U'\u06F9';
  }
}
}  // namespace

bool displayNameCharacter(char32_t c) {
  return c == U' ' || c == kZeroWidthNonJoiner || letterOrDigit(c);
}

std::optional<std::string> normaliseDisplayName(std::string_view input) {
  auto decoded = base::decodeUtf8(input);
  if (!decoded) return std::nullopt;
  std::vector<char32_t> out;
  bool pendingSpace = false, anyLetter = false;
  for (char32_t c : *decoded) {
    if (!displayNameCharacter(c)) return std::nullopt;
    if (c == U' ') {
      // A space is only remembered here and written before the next other character, so "  Ali   7
      // " becomes "Ali 7".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(U' ');
    pendingSpace = false;
    out.push_back(c);
    anyLetter = anyLetter || letterOrDigit(c);
  }
  // The length counts after trimming; a name of joiners alone is refused.
  if (!anyLetter || out.size() > kMaxDisplayNameLength) return std::nullopt;
  return base::encodeUtf8(out);
}

}  // namespace vandrel::protocol
