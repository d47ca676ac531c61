// The server as the operating system sees it: a child process stopped by SIGTERM or killed with
// SIGKILL in the middle of a burst of uploads, then restarted on the same data folder. No
// acknowledged upload may be lost; SIGTERM also closes the database cleanly and answers what was
// in flight. The run's log never shows a token.

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "base/log.hpp"
#include "server/http/https_server.hpp"
#include "server/https_client.hpp"
#include "server/server_fixture.hpp"
#include "server/server_process.hpp"
#include "server/tls/local_ca.hpp"

namespace vandrel::server::test {
namespace {

class Durability : public ::testing::Test {
 protected:
  Durability() {
    std::random_device seed;
    dataDir_ = std::filesystem::temp_directory_path() / ("vandrel-durability-" + std::to_string(seed()));
  }
  ~Durability() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  static constexpr std::int64_t kBurstBefore = 30;  // uploads each player has had acknowledged
  struct Uploader {
    std::string token;
    std::atomic<std::int64_t> sent{0}, acknowledged{0};
  };

  static std::string registerGuest(HttpsClient& client, const std::string& baseUrl) {
    auto json = client.send("POST", baseUrl + "auth/register", {}).json();
    return json.is_object() && json["data"].is_array() && !json["data"].empty()
               ? json["data"][0].value("token", "")
               : "";
  }

  static std::string documentWithBalls(std::int64_t balls) {
    auto doc = validDocument();
    doc["Balls"] = balls;
    return nlohmann::json{{"data", doc.dump()}}.dump();
  }

  // Four players upload ever larger "Balls" until the server goes away under them.
  void burstUntil(ServerProcess& server, const std::function<void()>& interrupt) {
    std::vector<std::thread> threads;
    for (auto& u : uploaders_) {
      threads.emplace_back([&u, &server] {
        HttpsClient client(server.caFile());
        for (std::int64_t balls = 1;; ++balls) {
          u.sent = balls;
          auto answer =
              client.send("POST", server.baseUrl() + "user/synchronize",
                          {{"Authorization", "Bearer " + u.token}, {"Content-Type", "application/json"}},
                          documentWithBalls(balls));
          if (answer.error != CURLE_OK || answer.status != 200) return;
          u.acknowledged = balls;
        }
      });
    }
    // Let the burst get going before the server is interrupted.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto going = [&] {
      return std::all_of(std::begin(uploaders_), std::end(uploaders_),
                         [](const Uploader& u) { return u.acknowledged >= kBurstBefore; });
    };
    while (!going() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    interrupt();
    for (auto& t : threads) t.join();
  }

  void expectEveryAcknowledgedUploadKept() {
    ServerProcess restarted(dataDir_);
    ASSERT_FALSE(restarted.baseUrl().empty()) << restarted.log();
    HttpsClient client(restarted.caFile());
    for (auto& u : uploaders_) {
      auto json =
          client.send("GET", restarted.baseUrl() + "user", {{"Authorization", "Bearer " + u.token}}).json();
      ASSERT_TRUE(json["data"][0]["profile"]["data"].is_string()) << json.dump();
      auto stored = nlohmann::json::parse(json["data"][0]["profile"]["data"].get<std::string>());
      std::int64_t balls = stored["Balls"];
      EXPECT_GE(u.acknowledged, kBurstBefore);
      // The upload in flight at the interruption may or may not have been stored.
      EXPECT_GE(balls, u.acknowledged.load());
      EXPECT_LE(balls, u.sent.load());
    }
  }

  void registerUploaders(ServerProcess& server) {
    HttpsClient client(server.caFile());
    for (auto& u : uploaders_) {
      u.token = registerGuest(client, server.baseUrl());
      ASSERT_EQ(u.token.size(), 64u);
    }
  }

  std::filesystem::path dataDir_;
  Uploader uploaders_[4];
};

TEST_F(Durability, KillNineDuringABurstOfUploadsLosesNoAcknowledgedUpload) {
  ServerProcess server(dataDir_);
  ASSERT_FALSE(server.baseUrl().empty()) << server.log();
  registerUploaders(server);
  burstUntil(server, [&] { EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL); });
  expectEveryAcknowledgedUploadKept();
}

TEST_F(Durability, SigtermDuringABurstStopsCleanlyKeepsEveryUploadAndLogsNoToken) {
  ServerProcess server(dataDir_);
  ASSERT_FALSE(server.baseUrl().empty()) << server.log();
  registerUploaders(server);
  burstUntil(server, [&] { EXPECT_EQ(server.stop(SIGTERM), 0); });

  std::string log = server.log();
  EXPECT_NE(log.find("\nstopped"), std::string::npos)
      << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_NE(log.find("POST /api/v1/user/synchronize 200"), std::string::npos);
  for (const auto& u : uploaders_) EXPECT_EQ(log.find(u.token.substr(0, 16)), std::string::npos);
  EXPECT_EQ(log.find("Bearer"), std::string::npos);

  // The last connection closed checkpointed the write-ahead log away: the file alone is whole.
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "server.db-wal"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dataDir_ / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);

  expectEveryAcknowledgedUploadKept();
}

TEST_F(Durability, ARestartOnTheSameFolderKeepsAccountsNamesAndProgress) {
  std::string token;
  {
    ServerProcess server(dataDir_);
    ASSERT_FALSE(server.baseUrl().empty()) << server.log();
    HttpsClient client(server.caFile());
    token = registerGuest(client, server.baseUrl());
    std::map<std::string, std::string> headers = {{"Authorization", "Bearer " + token},
                                                  {"Content-Type", "application/json"}};
    EXPECT_EQ(
        client.send("POST", server.baseUrl() + "user/profile", headers, R"({"display_name":"Sara"})").status,
        200);
    EXPECT_EQ(
        client.send("POST", server.baseUrl() + "user/synchronize", headers, documentWithBalls(77)).status,
        200);
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  ServerProcess again(dataDir_);
  ASSERT_FALSE(again.baseUrl().empty()) << again.log();
  HttpsClient client(again.caFile());
  auto json = client.send("GET", again.baseUrl() + "user", {{"Authorization", "Bearer " + token}}).json();
  EXPECT_EQ(json["data"][0]["profile"]["display_name"], "Sara");
  EXPECT_EQ(nlohmann::json::parse(json["data"][0]["profile"]["data"].get<std::string>())["Balls"], 77);
}

// The service manager's reload is a SIGHUP: the server says it has nothing to read again and serves on.
TEST_F(Durability, ASighupIsNotedAndTheServerServesOn) {
  ServerProcess server(dataDir_);
  ASSERT_FALSE(server.baseUrl().empty()) << server.log();
  server.signal(SIGHUP);
  const std::string noted = "SIGHUP: nothing to reload";
  for (int i = 0; i < 1500 && server.log().find(noted) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(server.log().find(noted), std::string::npos) << server.log();
  HttpsClient client(server.caFile());
  EXPECT_FALSE(registerGuest(client, server.baseUrl()).empty());
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.log();
}

// A request being answered when stop() is called still gets its answer; only then do the io
// threads end.
TEST(GracefulStop, ARequestInFlightWhenTheServerStopsIsAnswered) {
  std::random_device seed;
  auto dir = std::filesystem::temp_directory_path() / ("vandrel-stop-" + std::to_string(seed()));
  auto tls = std::get<TlsFiles>(prepareLocalTls(dir, "127.0.0.1"));
  std::atomic<bool> entered{false};
  HttpsServerOptions options;
  options.certificateChainFile = tls.certificateChain;
  options.privateKeyFile = tls.privateKey;
  auto started = HttpsServer::start(options, [&](const HttpRequest&) {
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return HttpResponse{200, "done", "text/plain"};
  });
  auto& server = *std::get<std::unique_ptr<HttpsServer>>(started);
  Answer answer;
  std::thread request([&] {
    HttpsClient client(tls.caCertificate);
    answer = client.send("GET", "https://127.0.0.1:" + std::to_string(server.port()) + "/slow", {});
  });
  while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server.stop();
  request.join();
  EXPECT_EQ(answer.error, CURLE_OK);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "done");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// After stop() an idle keep-alive connection is closed at once, so a client's next request on it
// fails as a connection failure instead of waiting for a time-out. The server object stays (as
// the embedded server does) so nothing but stop() can close the connection.
TEST(GracefulStop, IdleKeepAliveConnectionsAreClosedOnStop) {
  std::random_device seed;
  auto dir = std::filesystem::temp_directory_path() / ("vandrel-stop-" + std::to_string(seed()));
  auto tls = std::get<TlsFiles>(prepareLocalTls(dir, "127.0.0.1"));
  HttpsServerOptions options;
  options.certificateChainFile = tls.certificateChain;
  options.privateKeyFile = tls.privateKey;
  auto started = HttpsServer::start(options, [](const HttpRequest&) {
    return HttpResponse{200, "ok", "text/plain"};
  });
  auto& server = *std::get<std::unique_ptr<HttpsServer>>(started);
  std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/ping";
  HttpsClient first(tls.caCertificate), second(tls.caCertificate);
  ASSERT_EQ(first.send("GET", url, {}).status, 200);
  ASSERT_EQ(second.send("GET", url, {}).status, 200);
  ASSERT_EQ(second.send("GET", url, {}).newConnections, 0) << "the connection is kept alive";
  server.stop();
  // The client's time-out (20 s) only guards against a hang; the idle time-out is 30 s.
  for (auto* client : {&first, &second}) {
    auto answer = client->send("GET", url, {});
    EXPECT_NE(answer.error, CURLE_OK);
    EXPECT_NE(answer.error, CURLE_OPERATION_TIMEDOUT) << "the connection was left open";
    EXPECT_EQ(answer.status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace vandrel::server::test
