/*
 * Checks local dates held as a count of seconds: their text form, the step from Unix time into the
 * local zone, and span arithmetic. Subtracting two dates gives a span, and the deadline rule and
 * the countdown text work on spans. The zone test changes TZ for the whole process, so it has to
 * put it back.
 */
#include "base/datetime.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vandrel::base;

TEST(DateTime, StoredTextsRoundTripAndBadTextsYieldNothing) {
  for (std::int64_t s : {0LL, 951782400LL /*2000-02-29*/, 1798150000LL, -86400LL}) {
    LocalDateTime t{s};
    auto back = parseDateTime(formatDateTime(t));
    ASSERT_TRUE(back) << formatDateTime(t);
    EXPECT_EQ(back->seconds, s);
  }
  EXPECT_EQ(formatDateTime(fromCivil({2026, 12, 22, 23, 6, 39})), "12/22/2026 23:06:39");
  for (const char* bad : {"", "garbage", "13/01/2026 00:00:00", "02/30/2026 10:00:00", "12/22/2026 24:00:00",
                          "12/22/2026", "2026-12-22 10:00:00", "12/22/2026 10:00:00 extra"})
    EXPECT_FALSE(parseDateTime(bad)) << bad;
}

TEST(DateTime, UnixToLocalFollowsTheZoneWithDaylightSaving) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("TZ", "Europe/London", 1);
  tzset();
  // 2026-01-15 12:00 UTC is 12:00 in London (GMT); 2026-07-15 12:00 UTC is 13:00 (BST).
  CivilTime winter = toCivil(localFromUnix(1768478400).value());
  CivilTime summer = toCivil(localFromUnix(1784116800).value());
  // Years past the int range (about 6.78e16 s on) have no local date: callers take them as absent.
  bool beyondCalendar = localFromUnix(67768000000000000) || localFromUnix(9000000000000000000);
  // Restored before the expectations run. An unset TZ is not the same as an empty one, so it is
  // unset again rather than set to "".
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  EXPECT_EQ(winter.hour, 12);
  EXPECT_EQ(summer.hour, 13);
  EXPECT_EQ(summer.month, 7);
  EXPECT_FALSE(beyondCalendar);
}

TEST(DateTime, SpanPartsAndThePassedDeadlineRule) {
  TimeSpan s{1 * 3600 + 30 * 60 + 15.7};
  EXPECT_NEAR(s.totalHours(), 1.50436, 1e-4);
  EXPECT_EQ(s.minutesPart(), 30);
  EXPECT_EQ(s.secondsPart(), 15);
  // Both parts truncate towards zero and keep the sign: -75 s is -1 min and -15 s, where flooring
  // would give -2 and 45.
  EXPECT_EQ(TimeSpan{-75}.minutesPart(), -1);
  EXPECT_EQ(TimeSpan{-75}.secondsPart(), -15);

  struct Case {
    double remaining;
    bool passed;
  } cases[] = {{0, true}, {-1, true}, {-7200, true}, {0.4, false}, {1, false}, {59, false}, {3600, false}};
  // Exactly zero counts as passed, while 0.4 s does not, so the fraction must not be cut off
  // before the comparison.
  for (const Case& c : cases) EXPECT_EQ(deadlinePassed(TimeSpan{c.remaining}), c.passed) << c.remaining;

  LocalDateTime now{1000000};
  LocalDateTime deadline = now + TimeSpan{3 * 3600};
  EXPECT_FALSE(deadlinePassed(deadline - now));
  EXPECT_TRUE(deadlinePassed(deadline - (now + TimeSpan{3 * 3600})));
}

TEST(DateTime, MinutesSecondsCountdown) {
  // Whole hours are dropped: 3909 s is 65 min 9 s, shown as 05:09. The sign is dropped as well, as
  // the -65 row shows.
  EXPECT_EQ(formatMinutesSeconds(TimeSpan{3909}), "05:09");  // 01:05:09
  EXPECT_EQ(formatMinutesSeconds(TimeSpan{59.9}), "00:59");
  EXPECT_EQ(formatMinutesSeconds(TimeSpan{-65}), "01:05");
}
