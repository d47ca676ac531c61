// Country detection from the device's time zone: through ICU, and through the fallback tables
// when the platform's ICU calls give nothing.

#include <gtest/gtest.h>

#include "base/log.hpp"
#include "game/state/time_zone_country_detector.hpp"

using vandrel::game::TimeZoneCountryDetector;
using vandrel::platform::FakeDeviceServices;
using vandrel::platform::TimeZoneInfo;

namespace {

// The offset is in milliseconds, while the "Unknown" texts report it in minutes: 10800000 / 60000
// = 180. `expected` is the whole returned text, not just a country name.
struct Case {
  const char* id;
  std::int64_t offsetMs;
  const char* expected;
};

// Each call builds its own fake device, so no zone or ICU setting carries over from one row to the
// next. `icu` is inverted on the way in, because the fake is told whether ICU fails.
std::string detect(bool icu, const Case& c) {
  FakeDeviceServices device;
  device.setIcuFails(!icu);
  device.setDefaultTimeZone(TimeZoneInfo{c.id, c.offsetMs, "", ""});
  return TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(device);
}

}  // namespace

TEST(CountryDetection, FallbackTablesWhenThePlatformNamesNothing) {
  // The id is tried before the offset. Asia/Tehran in capitals gives Iran even with offset 0, and
  // 19800000 ms gives "India" with Asia/Kolkata but "India or Sri Lanka" with an id no table has.
  // The offset decides only when the id yields nothing, and when neither matches, the answer
  // spells out both inputs.
  const Case cases[] = {
      {"Asia/Tehran", 12600000, "Iran"},                                  // table, then fallback name
      {"ASIA/TEHRAN", 0, "Iran"},                                         // the table ignores case
      {"Europe/Tehran", 0, "Iran"},                                       // city fallback, exact
      {"Europe/tehran", 0, "Unknown (tzId=Europe/tehran, offsetMin=0)"},  // the city match keeps case
      {"Asia/Kolkata", 19800000, "India"},
      {"Asia/Yangon", 23400000, "Myanmar (Burma)"},
      {"Mars/Olympus", 19800000, "India or Sri Lanka"},  // 5 h 30 min
      {"Mars/Olympus", 10800000, "Unknown (tzId=Mars/Olympus, offsetMin=180)"},
      {"", 12600000, "Iran"},                               // no id: offset only
      {"Tehran", 0, "Unknown (tzId=Tehran, offsetMin=0)"},  // no "/": no id guess
      {"Pacific/Marquesas", -34200000, "Unknown (tzId=Pacific/Marquesas, offsetMin=-570)"},
      {"Australia/Eucla", 31500000, "Australia (ACWST)"},
  };
  for (const Case& c : cases) EXPECT_EQ(detect(false, c), c.expected) << c.id;
}

TEST(CountryDetection, IcuGivesTheSameEnglishNamesForTheTablesZones) {
  const Case cases[] = {
      {"Asia/Tehran", 12600000, "Iran"},
      {"Asia/Kolkata", 19800000, "India"},  // ICU's canonical id is the old Asia/Calcutta
      {"Asia/Yangon", 23400000, "Myanmar (Burma)"},
      {"Europe/London", 0, "United Kingdom"},
      {"America/New_York", -18000000, "United States"},
      {"Asia/Kathmandu", 20700000, "Nepal"},
      {"Asia/Dubai", 14400000, "United Arab Emirates"},
      {"Asia/Riyadh", 10800000, "Saudi Arabia"},
      {"Europe/Moscow", 10800000, "Russia"},
      {"Asia/Kabul", 16200000, "Afghanistan"},
      {"Mars/Olympus", 19800000, "India or Sri Lanka"},  // ICU knows no such zone
  };
  // The last row shows that a working ICU which does not know the id still leads on to the offset
  // guess: 19800000 ms is 330 minutes, the same answer as with ICU off.
  for (const Case& c : cases) EXPECT_EQ(detect(true, c), c.expected) << c.id;
}

TEST(CountryDetection, CodesWithoutANameFallBackOrStayAsGiven) {
  FakeDeviceServices device;
  device.setIcuFails(true);
  // With ICU off the name comes from the fallback, which accepts a lower-case code. A code without
  // a name comes back unchanged, so the caller gets text in every case here.
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(device, "ir"), "Iran");
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(device, "xx"), "xx");
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(device, ""), "");
  // Even a well-known zone gives nullopt while ICU fails. That empty result, rather than an
  // "Unknown" text, is what lets detection go on to the tables.
  EXPECT_EQ(TimeZoneCountryDetector::TryGetCountryViaIcu(device, "Asia/Tehran"), std::nullopt);
  EXPECT_EQ(TimeZoneCountryDetector::TryGetCountryViaIcu(device, ""), std::nullopt);
  device.setIcuFails(false);
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(device, "GB"), "United Kingdom");
}

TEST(CountryDetection, AFailingDeviceZoneFallsBackToTheRuntimeZoneAndIsLogged) {
  std::vector<std::string> errors;
  // The errors provoked below are expected, so they are kept off stderr. The setting is global to
  // the log and is turned back on at the end for the tests that follow.
  vandrel::base::Log::setStderrEnabled(false);
  // The sink holds a reference to the local `errors`, so it must be removed before this test
  // returns. The checks in between are EXPECTs for that reason: a failing ASSERT would return
  // early and leave the sink behind.
  int sink = vandrel::base::Log::addSink([&](auto level, auto, std::string_view m) {
    if (level == vandrel::base::LogLevel::Error) errors.emplace_back(m);
  });
  FakeDeviceServices device;
  device.setIcuFails(true);
  device.setDefaultTimeZone(std::nullopt);
  device.setRuntimeTimeZone(TimeZoneInfo{"Asia/Tehran", 12600000, "", ""});
  EXPECT_EQ(TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(device), "Iran");
  // With neither zone available there is no id or offset to report, so the answer is the bare
  // "Unknown".
  device.setRuntimeTimeZone(std::nullopt);
  EXPECT_EQ(TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(device), "Unknown");
  vandrel::base::Log::removeSink(sink);
  vandrel::base::Log::setStderrEnabled(true);
  // Two detections without a device zone leave two errors in total. ASSERT guards the indexing on
  // the next line.
  ASSERT_EQ(errors.size(), 2u);
  // `rfind` with position 0 can match only at the start, so this checks the message's prefix and
  // leaves the rest open.
  EXPECT_EQ(errors[0].rfind("TimeZoneCountryDetector failed: ", 0), 0u);
}
