#pragma once
// The table of every setting the game reads: its key, the form its value must have, a
// well-formed placeholder (never a real identifier) and whether it is secret.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace vandrel::base {

enum class SettingType {
  Text,      // any text, may not be empty
  Url,       // https://host/..., or http:// to this machine; or the one keyword in `choices`
  Link,      // scheme:rest, for store deep links
  Integer,   // a whole number within [min, max] (by default what 32 bits hold); 2e3 is whole too
  Number,    // a finite number within [min, max]; inf and nan are refused
  Flag,      // true or false
  Choice,    // one of the texts listed in `choices` ("|"-separated)
  HexId24,   // 24 lower-case hexadecimal digits (first ad network's zones)
  Uuid,      // 8-4-4-4-12 hexadecimal digits (second ad network)
  Digits7,   // 7 decimal digits (fallback network's game ids)
  TextList,  // a list of texts; in the environment, comma-separated
  Secret,    // text that may be empty and is never logged
};

struct SettingRule {
  std::string key;
  SettingType type;
  std::string placeholder;  // as JSON text
  std::string choices;
  // The range of an Integer or Number, both ends allowed.
  double min = std::numeric_limits<std::int32_t>::min();
  double max = std::numeric_limits<std::int32_t>::max();
};

std::span<const SettingRule> settingRules();
const SettingRule* findSettingRule(std::string_view key);

// The reward kinds that have an ad zone or placement each, in the order of the ad handlers.
std::span<const std::string_view> firstNetworkZoneKinds();
std::span<const std::string_view> secondNetworkPlacementKinds();
std::span<const std::string_view> fallbackNetworkPlacementKinds();

}  // namespace vandrel::base
