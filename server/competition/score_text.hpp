#pragma once
// The score of a submission as the client writes it, and the check of its signature header.

#include <optional>
#include <string>
#include <string_view>

namespace vandrel::server {

// A finite decimal number: "1234.567", "1234/567" (read as "."), "1.234568E+07"; nothing for
// anything else (empty, trailing text, inf, nan).
std::optional<double> parseScoreText(std::string_view text);

// The header is the SHA-1 (40 hex digits) of the decimal digits of the truncated score. The
// client may format the float with fewer digits than it truncates, so one either side also counts.
// This proves only that header and body agree, nothing about the run.
bool signatureMatches(std::string_view header, double score);

}  // namespace vandrel::server
