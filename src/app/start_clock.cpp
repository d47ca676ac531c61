#include "app/start_clock.hpp"

#include <initializer_list>
#include <optional>

#include "base/datetime.hpp"

namespace vandrel::app {

namespace {

bool readDigits(std::string_view& s, std::size_t count, int& out) {
  if (s.size() < count) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  s.remove_prefix(count);
  return true;
}

bool readChar(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// "YYYY-MM-DD HH:MM:SS" with every field in range (no 31st of April, no hour 24).
std::optional<base::CivilTime> parseCivil(std::string_view s) {
  base::CivilTime c;
  if (!readDigits(s, 4, c.year) || !readChar(s, '-') || !readDigits(s, 2, c.month) || !readChar(s, '-') ||
      !readDigits(s, 2, c.day) || !readChar(s, ' ') || !readDigits(s, 2, c.hour) || !readChar(s, ':') ||
      !readDigits(s, 2, c.minute) || !readChar(s, ':') || !readDigits(s, 2, c.second) || !s.empty())
    return std::nullopt;
  if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 || c.second > 59)
    return std::nullopt;
  const base::CivilTime back = base::toCivil(base::fromCivil(c));
  if (back.year != c.year || back.month != c.month || back.day != c.day) return std::nullopt;
  return c;
}

// The earliest Unix time whose local wall time is `local`. The zone's offset is taken two days
// either side as well, so the offsets on both sides of a daylight-saving change are tried.
std::optional<std::int64_t> unixFromLocal(base::LocalDateTime local) {
  constexpr std::int64_t kTwoDays = 2 * 86400;
  std::optional<std::int64_t> earliest;
  for (std::int64_t probe : {local.seconds - kTwoDays, local.seconds, local.seconds + kTwoDays}) {
    const std::optional<base::LocalDateTime> atProbe = base::localFromUnix(probe);
    if (!atProbe) continue;  // beyond what the calendar holds
    const std::int64_t candidate = local.seconds - (atProbe->seconds - probe);
    if (base::localFromUnix(candidate) == local && (!earliest || candidate < *earliest)) earliest = candidate;
  }
  return earliest;
}

}  // namespace

Result<std::int64_t> parseLocalStartTime(std::string_view text) {
  auto civil = parseCivil(text);
  if (!civil)
    return fail("option --now needs a local time as \"YYYY-MM-DD HH:MM:SS\", got \"" + std::string(text) +
                "\"");
  auto instant = unixFromLocal(base::fromCivil(*civil));
  if (!instant)
    return fail("option --now: " + std::string(text) +
                " does not exist in the local time zone (the clocks skip it)");
  return *instant;
}

}  // namespace vandrel::app
