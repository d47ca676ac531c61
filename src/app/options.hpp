#pragma once
// Command-line options of the vandrel binary (windowed game and headless runner).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace vandrel::app {

struct Options {
  bool headless = false;
  std::string dataDir;                                       // empty: the user's data folder
  std::vector<std::pair<std::string, std::string>> presets;  // --set KEY=VALUE, in order
  std::vector<std::string> commands;                         // from --do and --script, in order
  double seconds = 0.0;
  std::string reportPath;
  std::string screenshotPath;
  std::string settingsPath;
  std::string micWavPath;
  std::string assetsDir;  // --assets: the folder of settings.json and levels/; empty: search
  std::uint64_t seed = 1;
  std::optional<std::int64_t> nowUnixSeconds;  // --now: the wall clock at start; else the system's
  bool autoplay = false;
  bool stats = false;
  bool help = false;
  bool version = false;
  bool timeFirstFrame = false;  // present one frame, print the time since exec, exit
};

// The options, or a message naming what is wrong.
Result<Options> parseOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace vandrel::app
