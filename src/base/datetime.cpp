/*
 * Converts between calendar fields, their text form and a plain count of wall-clock seconds. The
 * count is the hub: localFromUnix() and parseDateTime() reach it through fromCivil(), and
 * formatDateTime() leaves it through toCivil(). Those two split off whole days and hand them to a
 * pair of day-number functions that are each other's inverse. The span functions work on
 * differences of such counts and need no calendar.
 */
#include "base/datetime.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace vandrel::base {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, so January and February belong to the year before and a
  // leap day comes last. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080;
  // 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing by 365. For the last day of an era, doe
  // 146096, they leave 145999 and so year 399, where a bare division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year that follows their March-based one.
  y = static_cast<int>(yy + (m <= 2));
}

// The month indexes the table, so it must already be known to be 1 to 12.
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// Takes digits off the front of s and stops at digitsMax, which also keeps v from overflowing for
// the short fields read here. On failure s may already have moved on.
bool readNumber(std::string_view& s, int digitsMin, int digitsMax, int& out) {
  int n = 0, v = 0;
  while (n < digitsMax && !s.empty() && s.front() >= '0' && s.front() <= '9') {
    v = v * 10 + (s.front() - '0');
    s.remove_prefix(1);
    ++n;
  }
  out = v;
  return n >= digitsMin;
}

bool expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

}  // namespace

// Whole days are dropped, so 25 h gives 1. Truncation and % both keep the sign: -90 s has the
// minutes part -1 and the seconds part -30.
int TimeSpan::hoursPart() const {
  return static_cast<int>(std::trunc(seconds / 3600.0)) % 24;
}
int TimeSpan::minutesPart() const {
  return static_cast<int>(std::trunc(seconds / 60.0)) % 60;
}
int TimeSpan::secondsPart() const {
  return static_cast<int>(std::trunc(seconds)) % 60;
}

std::optional<LocalDateTime> localFromUnix(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  // tm_year counts from 1900; near the end of its range the year itself no longer fits an int.
  std::int64_t year = std::int64_t{tm.tm_year} + 1900;
  if (year > std::numeric_limits<int>::max()) return std::nullopt;
  // The local clock's fields are counted as if they had no zone, so the result differs from
  // unixSeconds by the zone's offset.
  return fromCivil(
      CivilTime{static_cast<int>(year), tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

CivilTime toCivil(LocalDateTime t) {
  // Days round down, not toward zero, so that the rest stays within 0 to 86399. For -1 this gives
  // day -1 and rest 86399, which is 23:59:59 on 1969-12-31.
  std::int64_t days = t.seconds >= 0 ? t.seconds / 86400 : -((-t.seconds + 86399) / 86400);
  std::int64_t rest = t.seconds - days * 86400;
  CivilTime c;
  civilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest / 60 % 60);
  c.second = static_cast<int>(rest % 60);
  return c;
}

LocalDateTime fromCivil(const CivilTime& c) {
  std::int64_t days = daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
  return LocalDateTime{days * 86400 + c.hour * 3600 + c.minute * 60 + c.second};
}

std::string formatDateTime(LocalDateTime t) {
  CivilTime c = toCivil(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                c.second);
  return buf;
}

std::optional<LocalDateTime> parseDateTime(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  CivilTime c;
  std::string_view s = text;
  if (!readNumber(s, 1, 2, c.month) || !expect(s, '/') || !readNumber(s, 1, 2, c.day) || !expect(s, '/') ||
      !readNumber(s, 4, 4, c.year) || !expect(s, ' ') || !readNumber(s, 1, 2, c.hour) || !expect(s, ':') ||
      !readNumber(s, 2, 2, c.minute) || !expect(s, ':') || !readNumber(s, 2, 2, c.second) || !s.empty())
    return std::nullopt;
  // The month's range is tested before daysInMonth() uses it as an index, so the order of these
  // tests matters.
  if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysInMonth(c.year, c.month) ||
      c.hour > 23 || c.minute > 59 || c.second > 59)
    return std::nullopt;
  return fromCivil(c);
}

// Half a second left still counts as time left, since totalHours() is above 0; a span of exactly 0
// has passed.
bool deadlinePassed(TimeSpan remaining) {
  return remaining.totalHours() <= 0.0 && remaining.minutesPart() <= 0 && remaining.secondsPart() <= 0;
}

// Hours are dropped and so is the sign: -65 s gives "01:05", the same as 65 s.
std::string formatMinutesSeconds(TimeSpan span) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", std::abs(span.minutesPart()), std::abs(span.secondsPart()));
  return buf;
}

}  // namespace vandrel::base
