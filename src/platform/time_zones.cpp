/*
 * Answers time-zone and country questions from two sources that can disagree: ICU's own data, and
 * the C library's globals together with the system's zone files. Both zone lookups fill the same
 * TimeZoneInfo, and ICU's UTF-16 strings are converted to UTF-8 on the way out. The id and country
 * lookups turn empty input and ICU's failures into no value, so callers have one case to handle.
 */
#include "platform/time_zones.hpp"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <memory>

namespace vandrel::platform {
namespace {

std::string utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString unicode(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<TimeZoneInfo> icuDefaultTimeZone() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  if (!zone) return std::nullopt;
  TimeZoneInfo info;
  icu::UnicodeString id;
  info.id = utf8(zone->getID(id));
  info.rawOffsetMs = zone->getRawOffset();
  icu::UnicodeString name;
  info.standardName = utf8(zone->getDisplayName(false, icu::TimeZone::LONG, icu::Locale::getEnglish(), name));
  name.remove();
  info.daylightName = utf8(zone->getDisplayName(true, icu::TimeZone::LONG, icu::Locale::getEnglish(), name));
  return info;
}

// The id is worked out here from the environment and files, while the offset and names come from
// the globals that tzset() fills, so tzset() must run before they are read.
std::optional<TimeZoneInfo> runtimeLocalTimeZone() {
  ::tzset();
  TimeZoneInfo info;
  const char* tz = std::getenv("TZ");
  if (tz && *tz) {
    info.id = tz[0] == ':' ? tz + 1 : tz;
  } else {
    char target[512];
    // readlink adds no terminator, so the string is built from the returned count; a failure such
    // as a plain file (-1) gives an empty link and falls through to /etc/timezone.
    ssize_t n = ::readlink("/etc/localtime", target, sizeof target - 1);
    std::string link = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
    auto at = link.find("zoneinfo/");
    // "/usr/share/zoneinfo/Asia/Tehran" gives "Asia/Tehran": the 9 below is the length of
    // "zoneinfo/".
    if (at != std::string::npos)
      info.id = link.substr(at + 9);
    else if (std::ifstream file("/etc/timezone"); file && std::getline(file, info.id)) {
    } else
      info.id = "UTC";
  }
  // Widened to 64 bits before scaling: UTC+3:30 has `timezone` -12600, which gives 12600000 ms.
  info.rawOffsetMs = -static_cast<std::int64_t>(::timezone) * 1000;  // `timezone` counts seconds west
  info.standardName = ::tzname[0] ? ::tzname[0] : "";
  info.daylightName = ::tzname[1] ? ::tzname[1] : "";
  return info;
}

std::optional<std::string> icuCanonicalTimeZoneId(std::string_view id) {
  if (id.empty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString canonical;
  icu::TimeZone::getCanonicalID(unicode(id), canonical, status);
  if (U_FAILURE(status) || canonical.isEmpty()) return std::nullopt;
  return utf8(canonical);
}

std::optional<std::string> icuTimeZoneRegion(std::string_view id) {
  if (id.empty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  char region[8] = {};
  int32_t size = icu::TimeZone::getRegion(unicode(id), region, sizeof region, status);
  if (U_FAILURE(status) || size <= 0) return std::nullopt;
  std::string r(region, static_cast<std::size_t>(size));
  if (r == "001") return std::nullopt;  // "the world": zones like Etc/UTC
  return r;
}

std::optional<std::string> icuEnglishCountryName(std::string_view code) {
  if (code.empty()) return std::nullopt;
  icu::Locale locale("en", std::string(code).c_str());
  if (locale.isBogus()) return std::nullopt;
  icu::UnicodeString name;
  std::string text = utf8(locale.getDisplayCountry(icu::Locale::getEnglish(), name));
  // ICU echoes a code it cannot name; that is no name.
  if (text.empty() || upper(text) == upper(code)) return std::nullopt;
  return text;
}

}  // namespace vandrel::platform
