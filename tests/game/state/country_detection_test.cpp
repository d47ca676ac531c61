// Country detection from the device's time zone, through ICU and through the fallback tables.

#include <gtest/gtest.h>

#include "fake_time_zone_platform.hpp"
#include "game/state/time_zone_country_detector.hpp"
#include "platform/log.hpp"

using vandrel::game::TimeZoneCountryDetector;
using vandrel::test::FakeTimeZonePlatform;

TEST(CountryDetection, FallbackTablesWhenThePlatformNamesNothing) {
  struct Case {
    const char* id;
    std::int64_t offsetMs;
    const char* expected;
  } cases[] = {
      {"Asia/Tehran", 12600000, "Iran"},                          // table, then fallback name
      {"ASIA/TEHRAN", 0, "Iran"},                                 // the table ignores case
      {"Europe/Tehran", 0, "Iran"},                               // city fallback, exact
      {"Europe/tehran", 0, "Unknown (tzId=Europe/tehran, offsetMin=0)"},  // the city match keeps case
      {"Asia/Kolkata", 19800000, "India"},
      {"Mars/Olympus", 19800000, "India or Sri Lanka"},           // 5 h 30 min
      {"Mars/Olympus", 10800000, "Unknown (tzId=Mars/Olympus, offsetMin=180)"},
      {"", 12600000, "Iran"},                                     // no id: offset only
      {"Tehran", 0, "Unknown (tzId=Tehran, offsetMin=0)"},        // no "/": no id guess
      {"Pacific/Marquesas", -34200000, "Unknown (tzId=Pacific/Marquesas, offsetMin=-570)"},
      {"Australia/Eucla", 31500000, "Australia (ACWST)"},
  };
  for (const Case& c : cases) {
    FakeTimeZonePlatform p;
    p.zone = {c.id, c.offsetMs};
    EXPECT_EQ(TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(p), c.expected) << c.id;
  }
}

TEST(CountryDetection, IcuNamesTheRegionOfTheCanonicalId) {
  FakeTimeZonePlatform p;
  p.zone = {"Asia/Kolkata", 19800000};
  p.canonical["Asia/Kolkata"] = "Asia/Calcutta";  // ICU keeps the old names
  p.regions["Asia/Calcutta"] = "IN";
  p.names["IN"] = "India";
  EXPECT_EQ(TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(p), "India");

  p.names.clear();  // a region without a display name is returned as its code
  EXPECT_EQ(TimeZoneCountryDetector::TryGetCountryViaIcu(p, "Asia/Kolkata"), "IN");
  p.canonical.clear();  // an unknown canonical id: the id itself is looked up
  p.regions["Asia/Kolkata"] = "IN";
  EXPECT_EQ(TimeZoneCountryDetector::TryGetCountryViaIcu(p, "Asia/Kolkata"), "IN");
  EXPECT_EQ(TimeZoneCountryDetector::TryGetCountryViaIcu(p, ""), std::nullopt);
  p.icuFails = true;
  EXPECT_EQ(TimeZoneCountryDetector::TryGetCountryViaIcu(p, "Asia/Kolkata"), std::nullopt);
}

TEST(CountryDetection, CodesWithoutANameFallBackOrStayAsGiven) {
  FakeTimeZonePlatform p;
  p.namesFail = true;
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(p, "ir"), "Iran");
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(p, "xx"), "xx");
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(p, ""), "");
  p.namesFail = false;
  p.names["GB"] = "United Kingdom";
  EXPECT_EQ(TimeZoneCountryDetector::IsoToEnglishCountryName(p, "GB"), "United Kingdom");
}

TEST(CountryDetection, AFailingDeviceServiceFallsBackToTheRuntimeZoneAndIsLogged) {
  std::vector<std::string> errors;
  vandrel::platform::Log::setStderrEnabled(false);
  int sink = vandrel::platform::Log::addSink([&](auto level, auto, std::string_view m) {
    if (level == vandrel::platform::LogLevel::Error) errors.emplace_back(m);
  });
  FakeTimeZonePlatform p;
  p.zoneFails = true;
  p.runtimeZone = {"Asia/Tehran", 12600000};
  EXPECT_EQ(TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(p), "Iran");
  p.runtimeFails = true;
  EXPECT_EQ(TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(p), "Unknown");
  vandrel::platform::Log::removeSink(sink);
  vandrel::platform::Log::setStderrEnabled(true);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "TimeZoneCountryDetector failed: no time zone service");
}
