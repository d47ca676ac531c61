#pragma once
// Guesses the player's country from the device's time zone, without permission or network.
// Returns an English country name, or a text beginning with "Unknown".

#include <optional>
#include <string>

#include "game/state/time_zone_platform.hpp"

namespace vandrel::game {

class TimeZoneCountryDetector {
 public:
  static std::string GetCountryFromPhoneTimeZone(TimeZonePlatform& platform);
  static std::optional<std::string> TryGetCountryViaIcu(TimeZonePlatform& platform, const std::string& tzId);
  static std::optional<std::string> GuessCountryFromIanaId(TimeZonePlatform& platform, const std::string& tzId);
  static std::optional<std::string> GuessCountryFromOffset(int offsetMinutes);
  static std::string IsoToEnglishCountryName(TimeZonePlatform& platform, const std::string& iso);
};

}  // namespace vandrel::game
