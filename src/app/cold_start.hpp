#pragma once
// The windowed cold start as a figure: how long after exec the first frame reached the screen.
// The hidden option --time-first-frame makes the window present one frame, print this and exit.

#include <optional>

namespace vandrel::app {

// Seconds since this process started (its start time in /proc/self/stat, which counts in clock
// ticks of 10 ms), or nothing where /proc cannot say.
std::optional<double> secondsSinceProcessStart();

}  // namespace vandrel::app
