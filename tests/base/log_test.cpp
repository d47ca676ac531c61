/*
 * Checks that a sink gets lines from the minimum level up, and only while it is registered.
 */
#include "base/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vandrel::base;

TEST(Log, SinksSeeLinesAtOrAboveTheMinimumLevel) {
  std::vector<std::string> lines;
  Log::setStderrEnabled(false);
  // The sink writes to `lines` by reference, so it must be removed before the vector goes out of
  // scope.
  int id = Log::addSink(
      [&](LogLevel l, std::string_view a, std::string_view m) { lines.push_back(formatLogLine(l, a, m)); });
  Log::setMinLevel(LogLevel::Info);
  logDebug("test", "hidden");
  logWarning("test", "shown");
  Log::removeSink(id);
  logError("test", "after removal");
  Log::setStderrEnabled(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"[warning] test: shown"}));
}
