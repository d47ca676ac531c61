// --now reads a local wall time in the process's time zone, daylight saving included.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/start_clock.hpp"

namespace vandrel::app {
namespace {

class InZone {
 public:
  explicit InZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) saved_ = tz, hadOne_ = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~InZone() {
    hadOne_ ? ::setenv("TZ", saved_.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string saved_;
  bool hadOne_ = false;
};

TEST(StartClock, LocalTimesBecomeUnixTimesThroughTheZone) {
  InZone berlin("Europe/Berlin");
  struct Case {
    const char* text;
    long long unix;  // 0: refused
  } cases[] = {
      {"2026-07-01 12:00:00", 1782900000},  // summer time, UTC+2
      {"2026-01-01 12:00:00", 1767265200},  // winter time, UTC+1
      {"2026-10-25 02:30:00", 1792888200},  // shown twice as the clocks go back: the first, UTC+2
      {"2026-03-29 02:30:00", 0},           // skipped as the clocks go forward
      {"2026-02-29 10:00:00", 0},           // no such day
      {"2026-07-01 24:00:00", 0},
      {"2026-07-01T12:00:00", 0},
      {"2026-7-1 12:00:00", 0},
      {"2026-07-01", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    auto parsed = parseLocalStartTime(c.text);
    if (c.unix == 0) {
      ASSERT_FALSE(parsed.ok()) << c.text;
      EXPECT_NE(parsed.error().find("--now"), std::string::npos) << c.text;
    } else {
      ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
      EXPECT_EQ(parsed.value(), c.unix) << c.text;
    }
  }
}

}  // namespace
}  // namespace vandrel::app
