// A PostgreSQL that stops answering: every process of the test cluster paused with SIGSTOP (as a
// stalled host or a network partition looks to the server), and connections the database closed
// while they sat idle (a restart). Only on the PostgreSQL pass of the suite.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

// Pauses the postmaster and every process it started until destroyed.
class PausedCluster {
 public:
  explicit PausedCluster(const std::string& uri) {
    std::string dataDirectory;
    EXPECT_EQ(runOnPostgresql(uri, "SHOW data_directory", &dataDirectory), "");
    std::ifstream pidFile(std::filesystem::path(dataDirectory) / "postmaster.pid");
    pid_t postmaster = 0;
    pidFile >> postmaster;
    EXPECT_GT(postmaster, 0);
    if (postmaster <= 0) return;
    pids_.push_back(postmaster);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string pid, name, state;
      pid_t parent = 0;
      if (stat >> pid >> name >> state >> parent && parent == postmaster) pids_.push_back(std::stoi(pid));
    }
    for (pid_t pid : pids_) ::kill(pid, SIGSTOP);
  }
  ~PausedCluster() {
    for (pid_t pid : pids_) ::kill(pid, SIGCONT);
  }
  PausedCluster(const PausedCluster&) = delete;
  PausedCluster& operator=(const PausedCluster&) = delete;

 private:
  std::vector<pid_t> pids_;
};

class PgOutageTest : public ServerTest {
 protected:
  void SetUp() override {
    if (!database_.postgresql()) GTEST_SKIP() << "needs VANDREL_TEST_DATABASE (tools/with_postgres.sh)";
    auto config = defaultConfig();
    config.postgresql.statement = std::chrono::milliseconds(1'500);
    config.postgresql.connect = std::chrono::seconds(2);
    startServer(config);
  }
};

// The client waits 20 s; a server whose database calls block answers nothing until the pause
// ends (here: never within that wait). With the time-outs every database route answers 503 and
// the routes that need no database keep answering.
TEST_F(PgOutageTest, APausedDatabaseGets503WhileTheClockStillAnswers) {
  std::string token = registerGuest();
  ASSERT_EQ(upload(token, validDocument().dump()).status, 200);
  {
    PausedCluster paused(database_.uri());
    // One database request in flight holds at most its own thread, and only for the time-out.
    auto inFlight = std::async(std::launch::async, [&] {
      HttpsClient other(server_->caCertificate());
      return other.send("GET", server_->baseUrl() + "user", {{"Authorization", "Bearer " + token}});
    });
    auto clock = client_->send("GET", server_->baseUrl() + "ext/timestamp", {});
    EXPECT_EQ(clock.status, 200) << clock.body;
    auto read = inFlight.get();
    EXPECT_EQ(read.status, 503) << read.error << " " << read.body;
    // The dropped connection's successor cannot even log in: the connect time-out answers.
    auto write = upload(token, validDocument().dump());
    EXPECT_EQ(write.status, 503) << write.error << " " << write.body;
    EXPECT_EQ(postWithoutHeaders("auth/register").status, 503);
  }
  // Once the database answers again, so does the server, with nothing lost.
  auto after = get("user", token);
  EXPECT_EQ(after.status, 200) << after.body;
  EXPECT_EQ(nlohmann::json::parse(after.json()["data"][0]["profile"]["data"].get<std::string>())["BestLevel"],
            12);
}

// Connections the database ended while they were idle in the pool (a restart) are noticed when
// lent: the next request connects afresh instead of answering 503.
TEST_F(PgOutageTest, ConnectionsTheDatabaseClosedWhileIdleAreReplaced) {
  std::string token = registerGuest();
  ASSERT_EQ(get("user", token).status, 200);
  std::string ended;
  ASSERT_EQ(runOnPostgresql(database_.uri(),
                            "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
                            "current_database() AND pid <> pg_backend_pid()",
                            &ended),
            "");
  EXPECT_NE(ended, "0");
  // The backends' goodbye reaches the sockets before they are lent.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto read = get("user", token);
  EXPECT_EQ(read.status, 200) << read.body;
  EXPECT_EQ(upload(token, validDocument().dump()).status, 200);
}

}  // namespace
}  // namespace vandrel::server::test
