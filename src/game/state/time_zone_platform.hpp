#pragma once
// What country detection asks of the device: its default time zone and the ICU look-ups.
// Any call may throw when the platform fails; the detector catches.

#include <cstdint>
#include <string>

namespace vandrel::game {

struct DeviceTimeZone {
  std::string id;
  std::int64_t rawOffsetMs = 0;  // standard offset from UTC, without daylight saving
};

class TimeZonePlatform {
 public:
  virtual ~TimeZonePlatform() = default;
  virtual DeviceTimeZone defaultZone() = 0;
  // ICU's canonical id ("" when ICU does not know the id).
  virtual std::string canonicalId(const std::string& id) = 0;
  // Two-letter region of a canonical id ("" when it has none).
  virtual std::string region(const std::string& canonicalId) = 0;
  // English display name of the country of locale ("en", code); "" when there is none.
  virtual std::string englishCountryName(const std::string& code) = 0;
  // The process's own local zone, the fallback when the device's services fail.
  virtual DeviceTimeZone runtimeLocalZone() = 0;
};

}  // namespace vandrel::game
