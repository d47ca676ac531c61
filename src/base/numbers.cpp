/*
 * Turns numbers into text and text into numbers without regard to the locale's grouping.
 * Formatting rounds by hand before printing, and the two parsers trim blanks and then demand that
 * the whole remaining text is one number.
 */
#include "base/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vandrel::base {

static std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string formatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  double scale = std::pow(10.0, decimals);
  // Printing 2.5 with no decimals directly would give "2", as exact ties go to even there;
  // rounding first gives 3.
  double rounded = std::round(value * scale) / scale;  // std::round goes half away from zero
  // -0.4 at no decimals rounds to -0.0, which equals 0.0 and is replaced by the positive zero.
  if (rounded == 0.0) rounded = 0.0;                   // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return buf;
}

std::string formatF0(double value) {
  return formatFixed(value, 0);
}

double roundHalfEven(double value) {
  return std::nearbyint(value);
}  // default mode: to nearest even

std::string formatInvariant(double value) {
  if (!std::isfinite(value)) return formatFixed(value, 0);
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back to the same double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return formatFixed(value, 6);
  return std::string(buf, end);
}

std::string persianDigits(std::string_view text) {
  static const char* digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string out;
  out.reserve(text.size() * 2);
  // Going byte by byte leaves other UTF-8 text intact, since no byte of a multi-byte character
  // falls in '0' to '9'.
  for (char c : text) {
    if (c >= '0' && c <= '9')
      out += digits[c - '0'];
    else
      out += c;
  }
  return out;
}

std::optional<long long> parseInteger(std::string_view text) {
  text = trim(text);
  // from_chars does not accept a leading plus sign, so it is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end test refuses "12a", and a value too large for long long sets ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> parseDecimal(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan" as numbers, so those are refused here.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

}  // namespace vandrel::base
