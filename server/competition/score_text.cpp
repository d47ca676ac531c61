/*
 * Reads a submitted score and ties it to its signature header; signatureMatches takes the number
 * parseScoreText gives and casts it to a 64-bit integer, so a caller must bound it first.
 */
#include "server/competition/score_text.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/digest.hpp"

namespace vandrel::server {

std::optional<double> parseScoreText(std::string_view text) {
  std::string normal(text);
  for (char& c : normal)
    if (c == '/') c = '.';
  // Only the forms a number formatter writes: digits, one sign, a point, an exponent.
  for (char c : normal)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' &&
        c != 'E')
      return std::nullopt;
  double value = 0;
  const char* first = normal.data();
  const char* last = first + normal.size();
  // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  // A partial parse is refused too: "1.2.3" stops at the second point, before last.
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool signatureMatches(std::string_view header, double score) {
  if (header.size() != 40) return false;
  std::string lower(header);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto whole = static_cast<std::int64_t>(std::trunc(score));
  // For 1234.9 the digits tried are "1234", "1233" and "1235".
  for (std::int64_t candidate : {whole, whole - 1, whole + 1})
    if (base::hexLower(base::sha1(std::to_string(candidate))) == lower) return true;
  return false;
}

}  // namespace vandrel::server
