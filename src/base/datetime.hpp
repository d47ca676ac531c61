#pragma once
// Local date-times and time spans as the game stores and compares them.
//
// A stored local deadline is text of the form "MM/dd/yyyy HH:mm:ss" (invariant culture, 24-hour
// clock), for example "12/22/2026 23:06:39". Every text this module writes parses back; a text
// that does not parse yields nothing, and callers treat it as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel::base {

// Wall-clock time in the local zone, as seconds since 1970-01-01 00:00:00 of that wall clock.
// Subtracting two of them gives the wall-clock difference, daylight-saving jumps included as seen.
struct LocalDateTime {
  std::int64_t seconds = 0;
  auto operator<=>(const LocalDateTime&) const = default;
};

struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// A signed span of time, in seconds.
struct TimeSpan {
  double seconds = 0.0;

  double totalHours() const { return seconds / 3600.0; }
  double totalMinutes() const { return seconds / 60.0; }
  double totalSeconds() const { return seconds; }
  // The parts of the span, each carrying the span's sign: 1 h 30 min 15 s -> 1, 30, 15.
  int hoursPart() const;
  int minutesPart() const;
  int secondsPart() const;
};

inline TimeSpan operator-(LocalDateTime a, LocalDateTime b) {
  return TimeSpan{static_cast<double>(a.seconds - b.seconds)};
}
inline LocalDateTime operator+(LocalDateTime t, TimeSpan s) {
  return LocalDateTime{t.seconds + static_cast<std::int64_t>(s.seconds)};
}

// Unix seconds (UTC) to local wall time through the process's time zone (TZ), with daylight saving;
// nothing for a time whose year the calendar cannot hold.
std::optional<LocalDateTime> localFromUnix(std::int64_t unixSeconds);

CivilTime toCivil(LocalDateTime t);
LocalDateTime fromCivil(const CivilTime& c);

std::string formatDateTime(LocalDateTime t);
std::optional<LocalDateTime> parseDateTime(std::string_view text);

// A deadline has passed when, of (deadline - now), the total hours, the minutes part and the
// seconds part are all 0 or less.
bool deadlinePassed(TimeSpan remaining);

// "mm:ss" of the span's minutes and seconds parts (the "mm\:ss" countdown): 01:05:09 -> "05:09".
std::string formatMinutesSeconds(TimeSpan span);

}  // namespace vandrel::base
