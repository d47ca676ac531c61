/*
 * Reduces a name to its stored form in one pass: a space is only remembered, and is written when a
 * letter or digit follows, so "  Ali   B " becomes "Ali B".
 */
#include "server/accounts/display_name.hpp"

namespace vandrel::server {

std::optional<std::string> normaliseDisplayName(std::string_view input) {
  std::string out;
  bool pendingSpace = false;
  for (char c : input) {
    bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c == ' ') {
      pendingSpace = !out.empty();
    } else if (letterOrDigit) {
      if (pendingSpace) out += ' ';
      pendingSpace = false;
      out += c;
    } else {
      return std::nullopt;
    }
  }
  // The length is checked after spaces are dropped, so they cannot push a name over the limit.
  if (out.empty() || out.size() > kMaxDisplayNameLength) return std::nullopt;
  return out;
}

}  // namespace vandrel::server
