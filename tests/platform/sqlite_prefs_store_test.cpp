#include "platform/sqlite_prefs_store.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/log.hpp"

using namespace vandrel::platform;
namespace fs = std::filesystem;

namespace {

class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vandrel-prefs-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    Log::setStderrEnabled(false);
    sink_ = Log::addSink([this](LogLevel, std::string_view, std::string_view m) { log_.emplace_back(m); });
  }
  void TearDown() override {
    Log::removeSink(sink_);
    Log::setStderrEnabled(true);
    fs::remove_all(dir_);
  }
  fs::path db() const { return dir_ / "prefs.db"; }
  std::unique_ptr<PrefsStore> open() { return SqlitePrefsStore::open(db(), clock_); }

  fs::path dir_;
  FakeWallClock clock_{1'767'225'600};  // 2026-01-01 00:00:00 UTC
  std::vector<std::string> log_;
  int sink_ = 0;
};

// The tag a writer puts next to each value; any other text beside a value means a torn pair.
std::string tagOf(std::int32_t value) {
  return "tag-" + std::to_string(value * 7 + 3);
}

}  // namespace

TEST_F(SqlitePrefsStoreTest, AbsentValuesReadAsZeroAndEmpty) {
  auto store = open();
  EXPECT_EQ(store->getInt("Balls"), 0);
  EXPECT_EQ(store->getFloat("Timer"), 0.0f);
  EXPECT_EQ(store->getText("Token"), "");
  EXPECT_FALSE(store->hasKey("Balls"));
  store->setText("Balls", "five");  // a key of another type also reads as absent for this one
  EXPECT_EQ(store->getInt("Balls"), 0);
  EXPECT_TRUE(store->hasKey("Balls"));
}

TEST_F(SqlitePrefsStoreTest, WritesDeletesAndTypesSurviveReopening) {
  {
    auto store = open();
    store->setInt("Balls", -2147483647 - 1);
    store->setFloat("Timer", 12.345f);
    store->setText("display_name", "علی \"quoted\"");
    store->setText("Empty", "");
    store->setInt("Gone", 1);
    store->deleteKey("Gone");
    store->deleteKey("NeverThere");
  }
  auto store = open();
  EXPECT_EQ(store->getInt("Balls"), -2147483647 - 1);
  EXPECT_EQ(store->getFloat("Timer"), 12.345f);
  EXPECT_EQ(store->getText("display_name"), "علی \"quoted\"");
  EXPECT_TRUE(store->hasKey("Empty"));
  EXPECT_FALSE(store->hasKey("Gone"));
  auto entries = store->entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries.front().first, "Balls");  // sorted by key
  store->deleteAll();
  EXPECT_TRUE(open()->entries().empty());
}

TEST_F(SqlitePrefsStoreTest, ATransactionThatThrowsLeavesNothingBehind) {
  auto store = open();
  store->setInt("Balls", 3);
  EXPECT_THROW(store->transaction([&] {
    store->setInt("Balls", 4);
    store->transaction([&] { store->setText("encod1", "x"); });  // joins the outer one
    EXPECT_EQ(store->getInt("Balls"), 4);                        // reads see the writes so far
    throw std::runtime_error("abort");
  }),
               std::runtime_error);
  EXPECT_EQ(store->getInt("Balls"), 3);
  EXPECT_FALSE(store->hasKey("encod1"));
  store.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("Balls"), 3);
  EXPECT_FALSE(reopened->hasKey("encod1"));
}

TEST_F(SqlitePrefsStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreOpens) {
  fs::create_directories(dir_);
  std::string garbage(8192, '\x5a');
  garbage.replace(0, 16, "not a database!!");
  std::ofstream(db(), std::ios::binary) << garbage;

  auto store = open();
  store->setInt("Balls", 7);
  EXPECT_EQ(store->getInt("Balls"), 7);

  fs::path aside = dir_ / "prefs.db.damaged-20260101-000000";
  ASSERT_TRUE(fs::exists(aside));
  std::ifstream kept(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);  // the old file, untouched
  bool logged = false;
  for (const auto& line : log_)
    logged |= line.find("damaged") != std::string::npos && line.find(aside.string()) != std::string::npos;
  EXPECT_TRUE(logged);

  // A second damaged file at the same second gets a name of its own.
  store.reset();
  std::ofstream(db(), std::ios::binary | std::ios::trunc) << garbage;
  EXPECT_EQ(open()->getInt("Balls"), 0);
  EXPECT_TRUE(fs::exists(dir_ / "prefs.db.damaged-20260101-000000-2"));
}

TEST_F(SqlitePrefsStoreTest, AFolderThatCannotHoldTheFileGivesAStoreInMemory) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "x";
  auto store = SqlitePrefsStore::open(dir_ / "file" / "prefs.db", clock_);
  store->setInt("Balls", 2);
  EXPECT_EQ(store->getInt("Balls"), 2);
  EXPECT_TRUE(fs::exists(dir_ / "file"));
  EXPECT_FALSE(log_.empty());
}

// A writer process stores value/tag pairs in transactions and reports every commit through a pipe;
// it is killed with SIGKILL at a random moment. The store must then hold a matching pair (or
// nothing) and at least the last value whose commit was reported.
TEST_F(SqlitePrefsStoreTest, AKilledWriterNeverTearsAPairOrLosesACommit) {
  std::mt19937 random(12345);
  std::int32_t reportedEver = 0;
  for (int round = 0; round < 30; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      auto store = open();
      for (std::int32_t i = store->getInt("Balls") + 1;; ++i) {
        store->transaction([&] {
          store->setInt("Balls", i);
          store->setText("encod1", tagOf(i));
        });
        if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(pipeFds[1]);
    ::usleep(std::uniform_int_distribution<int>(2'000, 40'000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    std::int32_t lastReported = 0, v;
    while (::read(pipeFds[0], &v, sizeof v) == sizeof v) lastReported = v;
    ::close(pipeFds[0]);

    auto store = open();
    std::int32_t balls = store->getInt("Balls");
    if (store->hasKey("Balls"))
      EXPECT_EQ(store->getText("encod1"), tagOf(balls)) << "round " << round;
    else
      EXPECT_FALSE(store->hasKey("encod1")) << "round " << round;
    EXPECT_GE(balls, lastReported) << "round " << round;
    reportedEver = std::max(reportedEver, lastReported);
  }
  EXPECT_GT(reportedEver, 30);  // the writer really was writing when it was killed
}
