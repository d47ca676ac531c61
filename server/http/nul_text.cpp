/*
 * Detects NUL characters in a request, running the cheap text scans first and parsing the body as
 * JSON only when the escape's spelling shows up in it.
 */
#include "server/http/nul_text.hpp"

#include <nlohmann/json.hpp>

namespace vandrel::server {
namespace {

bool hasNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

bool escapesNul(std::string_view body) {
  // Only a body that spells the escape somewhere is parsed: the common case costs one scan.
  for (auto at = body.find("\\u"); at != std::string_view::npos; at = body.find("\\u", at + 2))
    if (body.substr(at + 2, 4) == "0000") return true;
  return false;
}

}  // namespace

bool jsonHoldsNul(const nlohmann::json& value) {
  if (value.is_string()) return hasNul(value.get_ref<const std::string&>());
  if (value.is_object()) {
    for (const auto& [key, member] : value.items())
      if (hasNul(key) || jsonHoldsNul(member)) return true;
  } else if (value.is_array()) {
    for (const auto& member : value)
      if (jsonHoldsNul(member)) return true;
  }
  return false;
}

bool carriesNul(const HttpRequest& request) {
  if (hasNul(request.target) || request.target.find("%00") != std::string::npos) return true;
  for (const auto& [name, value] : request.headers)
    if (hasNul(value)) return true;
  if (hasNul(request.body)) return true;
  if (!escapesNul(request.body)) return false;
  auto json = nlohmann::json::parse(request.body, nullptr, false);
  return !json.is_discarded() && jsonHoldsNul(json);
}

}  // namespace vandrel::server
