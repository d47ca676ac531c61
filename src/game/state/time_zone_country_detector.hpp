#pragma once
// Guesses the player's country from the device's time zone, without permission or network.
// Returns an English country name, or a text beginning with "Unknown".

#include <optional>
#include <string>

#include "platform/device_services.hpp"

namespace vandrel::game {

class TimeZoneCountryDetector {
 public:
  static std::string GetCountryFromPhoneTimeZone(const platform::DeviceServices& device);
  static std::optional<std::string> TryGetCountryViaIcu(const platform::DeviceServices& device,
                                                        const std::string& tzId);
  static std::optional<std::string> GuessCountryFromIanaId(const platform::DeviceServices& device,
                                                           const std::string& tzId);
  static std::optional<std::string> GuessCountryFromOffset(int offsetMinutes);
  static std::string IsoToEnglishCountryName(const platform::DeviceServices& device, const std::string& iso);
};

}  // namespace vandrel::game
