#pragma once
// Number texts in the invariant culture: "." as the decimal mark, no grouping, ASCII digits.

#include <optional>
#include <string>
#include <string_view>

namespace vandrel::base {

// Rounded to whole units, half away from zero (the usual "F0" text): 2.5 -> "3", -2.5 -> "-3".
std::string formatF0(double value);
// Fixed decimals, half away from zero.
std::string formatFixed(double value, int decimals);
// Rounded half to even (banker's rounding), where a rule asks for it: 2.5 -> 2, 3.5 -> 4.
double roundHalfEven(double value);
// Shortest text that reads back to the same float ("0.5", "12", "1E-05" never: always plain).
std::string formatInvariant(double value);

// The same text with ASCII digits written as Persian digits (۰ to ۹), for display.
std::string persianDigits(std::string_view text);

// Whole text must be a number; surrounding blanks are allowed. Nothing on failure.
std::optional<long long> parseInteger(std::string_view text);
std::optional<double> parseDecimal(std::string_view text);

}  // namespace vandrel::base
