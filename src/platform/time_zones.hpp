#pragma once
// Time zones and country names through ICU, and the process's own local zone from the C library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel::platform {

struct TimeZoneInfo {
  std::string id;
  std::int64_t rawOffsetMs = 0;  // standard offset from UTC, without daylight saving
  std::string standardName;      // English long names, "" when unknown; the standard name is
                                 // also the zone's display name
  std::string daylightName;
};

// ICU's default zone (it follows TZ); none when ICU cannot make one.
std::optional<TimeZoneInfo> icuDefaultTimeZone();
// The zone the C library uses for local time (TZ, else /etc/localtime).
std::optional<TimeZoneInfo> runtimeLocalTimeZone();
// ICU's canonical id ("Asia/Kolkata" -> "Asia/Calcutta"); none for an unknown id.
std::optional<std::string> icuCanonicalTimeZoneId(std::string_view id);
// The zone's two-letter region ("IR"); none when ICU has none ("001" and unknown ids give none).
std::optional<std::string> icuTimeZoneRegion(std::string_view id);
// The English name of a country code ("IR" -> "Iran"); none when ICU knows no name for it.
std::optional<std::string> icuEnglishCountryName(std::string_view code);

}  // namespace vandrel::platform
