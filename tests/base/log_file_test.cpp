// The data folder's log file: every line of the run, appended; a full one is kept once aside.

#include "base/log_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "base/log.hpp"

namespace fs = std::filesystem;
using namespace vandrel::base;

namespace {

// A file that cannot be opened reads as an empty text, so a check that something is absent needs a
// matching check that something is present.
std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(LogFile, AppendsEveryRunAndSetsAFullFileAsideAtOpen) {
  // The process id keeps test runs that overlap apart; the folder is cleared first because the
  // file is appended to and old lines would be found again.
  const fs::path dir = fs::temp_directory_path() / ("vandrel-logfile-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Log::setStderrEnabled(false);
  for (const char* run : {"first run", "second run"}) {
    // The open file belongs to this pass of the loop: when `log` is destroyed the file stops
    // taking lines, so the line logged after the loop must not be in it.
    auto log = LogFile::open(dir);
    ASSERT_TRUE(log.ok()) << log.error();
    logInfo("test", run);
    logInfo("test", "Authorization: Bearer abc.def");  // redacted like every sink's lines
  }
  logInfo("test", "after the file closed");
  std::string text = readAll(dir / kLogFileName);
  EXPECT_NE(text.find("[info] test: first run\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[info] test: second run\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("abc.def"), std::string::npos) << text;
  EXPECT_EQ(text.find("after the file closed"), std::string::npos) << text;

  // Brings the file past its limit. The temporary stream is flushed and closed at the end of this
  // statement, before the next open looks at the size.
  std::ofstream(dir / kLogFileName, std::ios::app) << std::string(kLogFileLimit, 'x');
  {
    auto log = LogFile::open(dir);
    ASSERT_TRUE(log.ok()) << log.error();
    logInfo("test", "third run");
  }
  EXPECT_NE(readAll(dir / (std::string(kLogFileName) + ".1")).find("second run"), std::string::npos);
  EXPECT_NE(readAll(dir / kLogFileName).find("third run"), std::string::npos);
  // The small size shows that the new file started empty and did not carry the padding over.
  EXPECT_LT(fs::file_size(dir / kLogFileName), 1000u);
  Log::setStderrEnabled(true);
  fs::remove_all(dir);
}

TEST(LogFile, AFolderThatCannotBeWrittenIsAnError) {
  // On Linux /proc takes no new folders, not even from root, so the open fails whoever runs the
  // test.
  auto log = LogFile::open("/proc/vandrel-no-such-folder");
  ASSERT_FALSE(log.ok());
  EXPECT_NE(log.error().find("cannot write the log file /proc/vandrel-no-such-folder/vandrel.log"),
            std::string::npos)
      << log.error();
}
