// The game binary and its data folder: two copies on one folder, and stored states that once
// stopped the start.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include "platform/data_folder_lock.hpp"
#include "platform/services.hpp"
#include "platform/sqlite_prefs_store.hpp"
#include "vandrel_process.hpp"

namespace fs = std::filesystem;
using vandrel::platform::SqlitePrefsStore;

namespace {

class StorageRunnerTest : public vandrel::test::TempFolderTest {
 protected:
  void TearDown() override {
    if (background_ > 0) {
      ::kill(background_, SIGKILL);
      ::waitpid(background_, nullptr, 0);
    }
    TempFolderTest::TearDown();
  }

  // Starts the binary with `args` and leaves it running, its output in `logFile`.
  pid_t startInBackground(const std::vector<std::string>& args, const std::string& logFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> all{VANDREL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, VANDREL_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    background_ = rc == 0 ? pid : -1;
    return background_;
  }

  void stopBackground() {
    ::kill(background_, SIGKILL);
    ::waitpid(background_, nullptr, 0);
    background_ = -1;
  }

  pid_t background_ = -1;
};

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The first copy on a data folder is its writer for as long as it runs. A second copy shows the
// stored progress, says (log and toast) that it saves nothing, and indeed writes nothing: the next
// start finds exactly what the first copy left, never a mix of two stale memories.
TEST_F(StorageRunnerTest, ASecondCopyOnTheSameDataFolderSavesNothingOfItsOwn) {
  const fs::path data = dir_ / "data";
  pid_t first = startInBackground({"--headless", "--data-dir", data.string(), "--seconds", "100000", "--set",
                                   "Gift=text:first", "--set", "OnlyFirst=int:5"},
                                  path("first.log"));
  ASSERT_GT(first, 0);
  // The writer names itself in the lock file once it holds the lock (and its presets are stored).
  const fs::path lockFile = data / vandrel::platform::DataFolderLock::kFileName;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (fileText(lockFile) != std::to_string(first) + "\n" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(fileText(lockFile), std::to_string(first) + "\n") << fileText(path("first.log"));
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (fileText(path("first.log")).find("data folder") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  auto second = vandrel::test::runVandrel(
      "--headless --data-dir " + data.string() +
      " --seconds 4 --set Gift=text:second --set OnlySecond=int:1 --report " + path("second.json"));
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("another copy of the game (process " + std::to_string(first) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_NE(second.output.find("toast: " + std::string(vandrel::platform::kProgressNotSavedToast)),
            std::string::npos);
  auto report = readJson(path("second.json"));
  EXPECT_EQ(report["scene"]["name"], "1") << "the second copy plays";
  EXPECT_EQ(report["prefs"]["OnlyFirst"], 5) << "it shows the stored progress";
  EXPECT_EQ(report["prefs"]["Gift"], "second");

  stopBackground();
  vandrel::platform::FakeWallClock clock;
  auto stored = SqlitePrefsStore::open(data / "prefs.db", clock);
  EXPECT_EQ(stored->getText("Gift"), "first");
  EXPECT_EQ(stored->getInt("OnlyFirst"), 5);
  EXPECT_FALSE(stored->hasKey("OnlySecond"));
  EXPECT_EQ(stored->getInt("Season"), 1) << "the first copy's own start-up writes are there";
}

// Each of these once ended the start-up sequence early (the first season never loaded) or the run
// without a report; now the run reaches the first season and writes a report that is valid JSON.
TEST_F(StorageRunnerTest, StoredStatesThatOnceStoppedTheStartReachTheFirstSeason) {
  struct Case {
    const char* name;
    std::string dataFolder;
    std::function<void(const fs::path& data)> prepare;
    std::string args;
    const char* logged;  // a line the run must log, or nullptr
  } cases[] = {
      {"a stored text that is not UTF-8", "data-text", nullptr,
       "--set \"AvatarName=text:$(printf '\\377\\376')\"", nullptr},
      {"a row without a key", "data-null-key",
       [](const fs::path& data) {
         fs::create_directories(data);
         sqlite3* db = nullptr;
         sqlite3_open((data / "prefs.db").c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE prefs (key, kind, value);"
                      "INSERT INTO prefs VALUES (NULL, 0, 1), ('Gift', 2, 'kept');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "", "skipping an entry without a key"},
      {"log lines that are not UTF-8 (a data folder's name)", "data-\xff\xfe", nullptr, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / c.dataFolder;
    if (c.prepare) c.prepare(data);
    auto run = vandrel::test::runVandrel("--headless --data-dir '" + data.string() + "' --seconds 4 " +
                                         c.args + " --report " + path("r.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    nlohmann::json report;
    ASSERT_NO_THROW(report = readJson(path("r.json")));
    EXPECT_EQ(report["scene"]["name"], "1") << run.output;
    if (c.logged) {
      EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
    }
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
  EXPECT_NE(readJson(path("r.json"))["log"].dump().find("data-\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos)
      << "the report's log line is replaced, not dropped";
}
