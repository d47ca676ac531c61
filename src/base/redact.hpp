#pragma once
// Keeps secrets out of the log: tokens and Authorization header values are replaced by
// "[redacted]" in whatever shape they appear (JSON members, escaped JSON inside a JSON string,
// header lines, query parameters, "Bearer" credentials).

#include <map>
#include <string>
#include <string_view>

namespace vandrel::base {

inline constexpr std::string_view kRedacted = "[redacted]";

std::string redactSecrets(std::string_view text);

// One line describing an HTTP request, safe to log: "POST https://... headers={...} body=...".
std::string describeRequestForLog(std::string_view method, std::string_view url,
                                  const std::map<std::string, std::string>& headers, std::string_view body);

// A response, safe to log: "200 from https://...: body".
std::string describeResponseForLog(long status, std::string_view url, std::string_view body);

}  // namespace vandrel::base
