#include "platform/sqlite_prefs_store.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/log.hpp"
#include "platform/data_folder_lock.hpp"

using namespace vandrel::platform;
using namespace vandrel::base;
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
  bool logged(const std::string& part) const {
    for (const auto& line : log_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  FakeWallClock clock_{1'767'225'600};  // 2026-01-01 00:00:00 UTC
  std::vector<std::string> log_;
  int sink_ = 0;
};

// The tag a writer puts next to each value; any other text beside a value means a torn pair.
std::string tagOf(std::int32_t value) {
  return "tag-" + std::to_string(value * 7 + 3);
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool anythingMovedAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

// Runs `body` in a child process (resource limits, another user) and returns what it found
// wrong, or "" when all was well.
std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string problem = body();
    if (!problem.empty() && ::write(fds[1], problem.data(), problem.size()) < 0) ::_exit(3);
    ::_exit(problem.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string problem;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    problem.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (problem.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) problem = "the child died";
  return problem;
}

// A 1 MB memory file system on `dir`, where the machine lets us mount one.
bool mountSmallFileSystem(const fs::path& dir) {
  fs::create_directories(dir);
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m,mode=0777") == 0;
}

void sql(const fs::path& file, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int rowCount(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr);
  int n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(db);
  return n;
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

// A deferred write (the play time) waits in memory until the next durable write, a pause, the
// close, or kDeferSeconds; a write of the value a key holds commits nothing. What the file holds
// is read by a second, reading copy.
TEST_F(SqlitePrefsStoreTest, DeferredWritesReachTheFileWithTheNextCommitAPauseTheCloseOrTheirDueTime) {
  auto onDisk = [&](const char* key) {
    return SqlitePrefsStore::open(db(), clock_, SqlitePrefsStore::Access::Reader)->getFloat(key);
  };
  struct Case {
    const char* what;
    std::function<void(SqlitePrefsStore&)> after;  // what follows a deferred "Timer" of 5
    float expected;                                // "Timer" in the file then
  } cases[] = {
      {"nothing more", [](SqlitePrefsStore&) {}, 0.0f},
      {"a durable write", [](SqlitePrefsStore& s) { s.setInt("Balls", 3); }, 5.0f},
      {"a transaction of durable writes",
       [](SqlitePrefsStore& s) { s.transaction([&] { s.setInt("Balls", 3); }); }, 5.0f},
      {"a transaction of deferred writes",
       [](SqlitePrefsStore& s) { s.transaction([&] { s.write("LostBall", 1, Durability::Later); }); }, 0.0f},
      {"the value a durable key holds", [](SqlitePrefsStore& s) { s.setInt("Gift", 1); }, 0.0f},
      {"a pause", [](SqlitePrefsStore& s) { s.saveDeferred(); }, 5.0f},
      {"29 s and the frame loop",
       [this](SqlitePrefsStore& s) {
         clock_.advance(kDeferSeconds - 1);
         s.saveDue();
       },
       0.0f},
      {"30 s and the frame loop",
       [this](SqlitePrefsStore& s) {
         clock_.advance(kDeferSeconds);
         s.saveDue();
       },
       5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    auto store = SqlitePrefsStore::open(db(), clock_);
    store->setInt("Gift", 1);
    const std::uint64_t commits = store->commits();
    store->write("Timer", 5.0f, Durability::Later);
    EXPECT_EQ(store->getFloat("Timer"), 5.0f) << "reads see it at once";
    c.after(*store);
    EXPECT_EQ(onDisk("Timer"), c.expected);
    EXPECT_EQ(store->commits() - commits, c.expected == 0.0f ? 0u : 1u) << "one commit takes everything";
    store.reset();
    EXPECT_EQ(onDisk("Timer"), 5.0f) << "the close saves it";
  }
}

// A writer process stores value/tag pairs in transactions and reports every commit through a pipe;
// it is killed with SIGKILL at a random moment after a random number of its commits (counted, not
// timed, so a slow machine kills as many writers mid-work as a fast one). The store must then hold
// a matching pair (or nothing) and at least the last value whose commit was reported.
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
    std::int32_t lastReported = 0, v;
    bool writing = true;
    for (int commits = std::uniform_int_distribution<int>(1, 8)(random); commits > 0; --commits) {
      if (::read(pipeFds[0], &v, sizeof v) != sizeof v) {
        writing = false;
        break;
      }
      lastReported = v;
    }
    // Somewhere in the next commits: inside a transaction, in its sync, or between two.
    ::usleep(std::uniform_int_distribution<int>(0, 5'000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "round " << round << ": the writer stopped by itself";
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    while (::read(pipeFds[0], &v, sizeof v) == sizeof v) lastReported = v;
    ::close(pipeFds[0]);

    auto store = open();
    std::int32_t balls = store->getInt("Balls");
    if (store->hasKey("Balls"))
      EXPECT_EQ(store->getText("encod1"), tagOf(balls)) << "round " << round;
    else
      EXPECT_FALSE(store->hasKey("encod1")) << "round " << round;
    EXPECT_GE(balls, lastReported) << "round " << round;
    // Every writer goes on from what the last one left and had committed before it was killed.
    EXPECT_GT(lastReported, reportedEver) << "round " << round;
    reportedEver = std::max(reportedEver, lastReported);
  }
}

// A healthy file that cannot be opened for another reason than damage (full disk, a size limit, a
// read-only medium, no permission) stays as it is. Where the run can read what it holds, the
// run's writes wait and reach the file once the obstacle is gone; where it cannot, they never do.
TEST_F(SqlitePrefsStoreTest, AHealthyFileThatCannotBeOpenedIsNeverMovedAsideOrOverwritten) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    bool needsMount;
    std::function<void(const fs::path& folder)> raise;  // in the child
    std::function<void(const fs::path& folder)> lift;   // in the child
    bool readsTheFile;
    bool asNobody = false;  // root passes permission checks: the child becomes another user
  } cases[] = {
      {"file size limit", false,
       [](const fs::path&) {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 4096;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       [](const fs::path&) {
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       true},
      {"full disk", true,
       [](const fs::path& folder) {
         std::ofstream filler(folder / "filler", std::ios::binary);
         std::string block(4096, 'x');
         while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
         }
       },
       [](const fs::path& folder) { fs::remove(folder / "filler"); }, true},
      {"read-only medium", true,
       [](const fs::path& folder) {
         ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
       },
       [](const fs::path& folder) {
         ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, "size=1m,mode=0777");
       },
       true},
      {"mode 0000", false,
       [](const fs::path& folder) { fs::permissions(folder / "prefs.db", fs::perms::none); },
       [](const fs::path& folder) {
         fs::permissions(folder / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
       },
       false, root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = dir_ / c.name;
    if (c.needsMount && !mountSmallFileSystem(folder)) {
      std::printf("[  SKIPPED ] %s: cannot mount a small file system here\n", c.name);
      continue;
    }
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    {
      auto store = SqlitePrefsStore::open(file, clock_);
      store->setText("Gift", "keep");
      store->setInt("Balls", 40);
    }
    if (c.asNobody) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    const std::string before = fileBytes(file);
    log_.clear();
    std::string problem = inChild([&]() -> std::string {
      if (c.asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return "cannot become nobody";
      c.raise(folder);
      auto store = SqlitePrefsStore::open(file, clock_);
      if (anythingMovedAside(folder)) return "the healthy file was moved aside";
      if (c.readsTheFile != (store->getText("Gift") == "keep"))
        return "what the file holds: " + store->getText("Gift");
      store->transaction([&] {
        store->setInt("Balls", 41);
        store->setText("encod1", tagOf(41));
      });
      store->setText("Late", "yes");
      // (A full disk may let the file open; its first write is what fails.)
      if (store->saving() == SqlitePrefsStore::Saving::OnDisk) return "the store claims to save";
      if (store->getInt("Balls") != 41) return "the run lost its own write";
      c.lift(folder);
      if (fileBytes(file) != before) return "the file changed while it could not be opened";
      if (!logged("cannot open the preferences database") && !logged("could not save to"))
        return "no line says why";
      clock_.advance(SqlitePrefsStore::kRetrySeconds);
      store->saveDue();
      auto expected = c.readsTheFile ? SqlitePrefsStore::Saving::OnDisk : SqlitePrefsStore::Saving::Never;
      if (store->saving() != expected)
        return "saving after the obstacle: " + std::to_string(int(store->saving()));
      return "";
    });
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(anythingMovedAside(folder));
    auto reopened = SqlitePrefsStore::open(file, clock_);
    EXPECT_EQ(reopened->getText("Gift"), "keep");
    EXPECT_EQ(reopened->getInt("Balls"), c.readsTheFile ? 41 : 40);
    EXPECT_EQ(reopened->getText("encod1"), c.readsTheFile ? tagOf(41) : "");
    EXPECT_EQ(reopened->hasKey("Late"), c.readsTheFile);
    reopened.reset();
    if (c.needsMount) ::umount2(folder.c_str(), MNT_DETACH);
  }
}

// Saving that stops in the middle of a run (the file stops growing) keeps a value and its tag
// waiting together; the listener hears it once, and the next due retry saves both.
TEST_F(SqlitePrefsStoreTest, WritesThatFailMidRunWaitTogetherAndAreSavedWhenTheFileTakesThemAgain) {
  { open()->setText("Gift", "keep"); }
  std::string problem = inChild([&]() -> std::string {
    auto store = SqlitePrefsStore::open(db(), clock_);
    int stops = 0;
    store->onSavingStopped([&] { ++stops; });
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_max;
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store->transaction([&] {
      store->setInt("Balls", 7);
      store->setText("encod1", tagOf(7));
    });
    if (stops != 1 || store->saving() != SqlitePrefsStore::Saving::Waiting) return "the stop went unheard";
    store->setInt("Ball", 2);
    store->deleteKey("Gift");
    clock_.advance(1);
    store->saveDue();  // not due yet
    limit.rlim_cur = unlimited;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (stops != 1) return "heard " + std::to_string(stops) + " stops";
    clock_.advance(SqlitePrefsStore::kRetrySeconds);
    store->saveDue();
    if (store->saving() != SqlitePrefsStore::Saving::OnDisk) return "still waiting";
    if (!logged("could not save") || !logged("takes writes again")) return "the log is silent";
    return "";
  });
  EXPECT_EQ(problem, "");
  auto store = open();
  EXPECT_EQ(store->getInt("Balls"), 7);
  EXPECT_EQ(store->getText("encod1"), tagOf(7));
  EXPECT_EQ(store->getInt("Ball"), 2);
  EXPECT_FALSE(store->hasKey("Gift"));
}

// A table written by something else: rows the store cannot read are skipped with a log line and
// stay in the file; the rest opens, and texts read and written are valid UTF-8.
TEST_F(SqlitePrefsStoreTest, RowsItCannotReadAreSkippedAndLeftInTheFile) {
  fs::create_directories(dir_);
  sql(db(),
      "CREATE TABLE prefs (key, kind, value);"
      "INSERT INTO prefs VALUES ('Balls', 0, 12), ('Timer', 1, 2.5), ('Name', 2, 'ok'),"
      "  ('Broken', 2, CAST(x'41ff' AS TEXT)),"
      "  (NULL, 0, 1), (5, 0, 1), (CAST(x'ff' AS TEXT), 0, 1), ('NoKind', NULL, 1), ('Odd', 7, 1),"
      "  ('IntText', 0, 'abc'), ('IntHuge', 0, 1099511627776), ('FloatText', 1, 'x'),"
      "  ('TextInt', 2, 5), ('TextNull', 2, NULL), ('Blob', 2, x'00');");
  const int rows = rowCount(db());
  auto store = SqlitePrefsStore::open(db(), clock_);
  EXPECT_EQ(store->getInt("Balls"), 12);
  EXPECT_EQ(store->getFloat("Timer"), 2.5f);
  EXPECT_EQ(store->getText("Name"), "ok");
  EXPECT_EQ(store->getText("Broken"), "A\xEF\xBF\xBD");  // the bad byte read as U+FFFD
  for (const char* unreadable :
       {"NoKind", "Odd", "IntText", "IntHuge", "FloatText", "TextInt", "TextNull", "Blob"})
    EXPECT_FALSE(store->hasKey(unreadable)) << unreadable;
  EXPECT_EQ(store->entries().size(), 4u);
  EXPECT_TRUE(logged("without a key"));
  EXPECT_TRUE(logged("\"Odd\" of an unknown kind"));
  EXPECT_TRUE(logged("\"IntText\" whose value does not fit its kind"));
  EXPECT_EQ(store->saving(), SqlitePrefsStore::Saving::OnDisk);
  EXPECT_FALSE(anythingMovedAside(dir_));

  store->setInt("Balls", 13);  // a table without a unique key still gets one row per key
  store->setText("Avatar\xff", "\xfe\xff");
  store.reset();
  EXPECT_EQ(rowCount(db()), rows + 1);
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("Balls"), 13);
  EXPECT_EQ(reopened->getText("Avatar\xEF\xBF\xBD"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The data folder's lock: one holder at a time, even within one process; a reader copy sees the
// stored progress and never writes.
TEST_F(SqlitePrefsStoreTest, ASecondCopyFindsTheFolderLockedAndOnlyReads) {
  fs::create_directories(dir_);
  auto first = DataFolderLock::acquire(dir_);
  ASSERT_EQ(first->state(), DataFolderLock::State::Held);
  auto second = DataFolderLock::acquire(dir_);
  EXPECT_EQ(second->state(), DataFolderLock::State::HeldElsewhere);
  EXPECT_EQ(second->detail(), "process " + std::to_string(::getpid()));

  auto writer = SqlitePrefsStore::open(db(), clock_);
  writer->setInt("Balls", 30);
  auto reader = SqlitePrefsStore::open(db(), clock_, SqlitePrefsStore::Access::Reader);
  EXPECT_EQ(reader->getInt("Balls"), 30);
  EXPECT_EQ(reader->saving(), SqlitePrefsStore::Saving::Never);
  reader->setInt("Balls", 99);
  reader->deleteAll();
  reader.reset();
  writer.reset();
  EXPECT_EQ(open()->getInt("Balls"), 30);

  first.reset();
  EXPECT_EQ(DataFolderLock::acquire(dir_)->state(), DataFolderLock::State::Held);
}
