/*
 * Turns a device time zone into a country name by trying ever weaker evidence until one source
 * answers. The device's own region data comes first, then tables of zone ids and city names, then
 * the UTC offset, and last a text beginning with "Unknown". The look-ups report a miss as an empty
 * optional, and callers treat an empty string the same way, so control simply falls to the next
 * source. There is no mutable state here: the tables are constant and everything else comes in
 * through the device argument.
 */
#include "game/state/time_zone_country_detector.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "base/log.hpp"

namespace vandrel::game {
namespace {

std::string lower(std::string s) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 may have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// Keyed by lower-case identifier: the look-up ignores letter case.
const std::map<std::string, std::string>& ianaToIso() {
  // Built once, on the first call; the returned reference stays valid for the rest of the run.
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t;
    for (auto [id, code] : {std::pair{"Asia/Tehran", "IR"},
                            {"Europe/London", "GB"},
                            {"Europe/Berlin", "DE"},
                            {"America/New_York", "US"},
                            {"Asia/Kabul", "AF"},
                            {"Asia/Kolkata", "IN"},
                            {"Asia/Kathmandu", "NP"},
                            {"Asia/Yangon", "MM"},
                            {"Asia/Dubai", "AE"},
                            {"Asia/Riyadh", "SA"},
                            {"Europe/Paris", "FR"},
                            {"Europe/Rome", "IT"},
                            {"Europe/Moscow", "RU"}})
      t.emplace(lower(id), code);
    return t;
  }();
  return table;
}

// Keys are upper case, so a code must go through upper() before the search.
const std::map<std::string, std::string, std::less<>> kFallbackNames = {
    {"GB", "United Kingdom"}, {"IN", "India"},   {"US", "United States"},
    {"FR", "France"},         {"IR", "Iran"},    {"IT", "Italy"},
    {"RU", "Russia"},         {"DE", "Germany"}, {"MM", "Myanmar (Burma)"},
    {"SA", "Saudi Arabia"},   {"NP", "Nepal"},   {"AE", "United Arab Emirates"},
    {"AF", "Afghanistan"}};

// Matched with exact letter case, unlike the id table, and holds finished names, so a hit needs no
// device call. The transparent comparator lets a string_view be searched without a copy.
const std::map<std::string, std::string, std::less<>> kCityNames = {{"Tehran", "Iran"},
                                                                    {"Kabul", "Afghanistan"},
                                                                    {"Kolkata", "India"},
                                                                    {"Kathmandu", "Nepal"},
                                                                    {"Yangon", "Myanmar (Burma)"}};

// Steps 3 to 5 of the look-up, shared by the device path and the runtime fallback.
std::string guessFromTables(const platform::DeviceServices& device, const platform::TimeZoneInfo& zone) {
  // An id without a slash, such as "UTC", names no place and goes straight to the offset.
  if (!zone.id.empty() && zone.id.find('/') != std::string::npos)
    if (auto byId = TimeZoneCountryDetector::GuessCountryFromIanaId(device, zone.id); byId && !byId->empty())
      return *byId;
  // For example, 12600000 ms gives 210, which the offset table maps to Iran.
  int offsetMinutes = static_cast<int>(zone.rawOffsetMs / 60000);  // truncated toward zero
  if (auto byOffset = TimeZoneCountryDetector::GuessCountryFromOffset(offsetMinutes);
      byOffset && !byOffset->empty())
    return *byOffset;
  return "Unknown (tzId=" + zone.id + ", offsetMin=" + std::to_string(offsetMinutes) + ")";
}

}  // namespace

std::string TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(const platform::DeviceServices& device) {
  if (auto zone = device.defaultTimeZone()) {
    // The device's region data covers zones that the small tables below do not list, so it goes
    // first.
    if (auto viaIcu = TryGetCountryViaIcu(device, zone->id); viaIcu && !viaIcu->empty()) return *viaIcu;
    return guessFromTables(device, *zone);
  }
  // The device's zone service failed: the process's own zone is the fallback.
  base::logError("country", "TimeZoneCountryDetector failed: the device gave no time zone");
  // This path skips the region look-up and starts at the tables, though a table hit still asks the
  // device for the country's name.
  if (auto runtime = device.runtimeTimeZone()) return guessFromTables(device, *runtime);
  return "Unknown";
}

std::optional<std::string> TimeZoneCountryDetector::TryGetCountryViaIcu(
    const platform::DeviceServices& device, const std::string& tzId) {
  if (tzId.empty()) return std::nullopt;
  std::string canonical = device.canonicalTimeZoneId(tzId).value_or("");
  // An id with no canonical form is still tried as it stands.
  if (canonical.empty()) canonical = tzId;
  std::string region = device.timeZoneRegion(canonical).value_or("");
  if (region.empty()) return std::nullopt;
  std::string name = device.englishCountryName(region).value_or("");
  // Without a display name the result is the bare region code, so callers may receive "IR" instead
  // of "Iran".
  return name.empty() ? region : name;
}

std::optional<std::string> TimeZoneCountryDetector::GuessCountryFromIanaId(
    const platform::DeviceServices& device, const std::string& tzId) {
  if (tzId.empty()) return std::nullopt;
  if (auto it = ianaToIso().find(lower(tzId)); it != ianaToIso().end())
    return IsoToEnglishCountryName(device, it->second);
  std::string_view city = tzId;
  // Cuts at the first slash only: "Asia/Kolkata" leaves "Kolkata", but a three-part id keeps its
  // last two parts and matches no city.
  if (auto slash = city.find('/'); slash != std::string_view::npos) city = city.substr(slash + 1);
  if (auto it = kCityNames.find(city); it != kCityNames.end()) return it->second;
  return std::nullopt;
}

std::optional<std::string> TimeZoneCountryDetector::GuessCountryFromOffset(int offsetMinutes) {
  // Only offsets that point to very few places are listed. Others, such as 60, are shared by many
  // countries and give no answer.
  switch (offsetMinutes) {
    case 210:
      return "Iran";
    case 270:
      return "Afghanistan";
    case 330:
      return "India or Sri Lanka";
    case 345:
      return "Nepal";
    case 390:
      return "Myanmar (Burma)";
    case 525:
      return "Australia (ACWST)";
    default:
      return std::nullopt;
  }
}

std::string TimeZoneCountryDetector::IsoToEnglishCountryName(const platform::DeviceServices& device,
                                                             const std::string& iso) {
  // The device's name wins, then the built-in table; a code unknown to both is returned unchanged,
  // in its original letter case.
  if (auto name = device.englishCountryName(iso); name && !name->empty()) return *name;
  if (auto it = kFallbackNames.find(upper(iso)); it != kFallbackNames.end()) return it->second;
  return iso;
}

}  // namespace vandrel::game
