#pragma once
// --now "YYYY-MM-DD HH:MM:SS": the device's local wall clock at the start of a run, read in the
// process's time zone (TZ) with its daylight saving, as the game reads local times.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vandrel::app {

// The Unix time the local wall clock shows as text, or why the text is no such time. A time that
// the clocks show twice (when they go back) is the first of the two; one they skip is refused.
Result<std::int64_t> parseLocalStartTime(std::string_view text);

}  // namespace vandrel::app
