/*
 * Answers time-zone and country-name questions from maps and fields that a test fills in, and
 * throws where a failure flag is set. An id leads to a canonical id, that to a region code, and
 * the code to an English name, each step through its own map. An entry that is not in its map
 * gives an empty string, so a test can tell "no answer" apart from "call failed".
 */
#pragma once
// A time-zone platform whose answers and failures a test sets.

#include <map>
#include <stdexcept>
#include <string>

#include "game/state/time_zone_platform.hpp"

namespace vandrel::test {

struct FakeTimeZonePlatform : game::TimeZonePlatform {
  game::DeviceTimeZone zone;
  // Has a usable value from the start, so a test that makes the default zone fail still gets UTC
  // here.
  game::DeviceTimeZone runtimeZone{"Etc/UTC", 0};
  std::map<std::string, std::string> canonical;  // id -> canonical id
  std::map<std::string, std::string> regions;    // canonical id -> code
  std::map<std::string, std::string> names;      // code -> English name
  bool zoneFails = false;
  bool icuFails = false;
  bool namesFail = false;
  bool runtimeFails = false;

  game::DeviceTimeZone defaultZone() override {
    if (zoneFails) throw std::runtime_error("no time zone service");
    return zone;
  }
  std::string canonicalId(const std::string& id) override {
    // The flag is looked at before the map, so a failure wins over a stored answer. The same flag
    // also fails region.
    if (icuFails) throw std::runtime_error("icu missing");
    auto it = canonical.find(id);
    return it == canonical.end() ? "" : it->second;
  }
  std::string region(const std::string& id) override {
    if (icuFails) throw std::runtime_error("icu missing");
    auto it = regions.find(id);
    return it == regions.end() ? "" : it->second;
  }
  std::string englishCountryName(const std::string& code) override {
    if (namesFail) throw std::runtime_error("no locale data");
    auto it = names.find(code);
    return it == names.end() ? "" : it->second;
  }
  game::DeviceTimeZone runtimeLocalZone() override {
    if (runtimeFails) throw std::runtime_error("no runtime zone");
    return runtimeZone;
  }
};

}  // namespace vandrel::test
