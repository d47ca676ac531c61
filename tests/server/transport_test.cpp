// What every endpoint shares: TLS with the data folder's own CA, keep-alive and idle time-outs,
// size limits, the envelope on every answer, maintenance, storage failures and the log.

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/log.hpp"
#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

class Transport : public ServerTest {};

TEST_F(Transport, OnlyAClientTrustingTheDataFoldersCaConnectsAndTheCaOutlivesARestart) {
  startServer(defaultConfig());
  HttpsClient stranger(std::nullopt);
  EXPECT_EQ(stranger.send("POST", server_->baseUrl() + "auth/register", {}).error,
            CURLE_PEER_FAILED_VERIFICATION);

  std::string token = registerGuest();
  auto id = account(token)["id"];
  std::ifstream before(server_->caCertificate());
  std::string ca((std::istreambuf_iterator<char>(before)), {});

  // The keys are their owner's alone.
  for (const char* key : {"tls/ca.key", "tls/server.key"})
    EXPECT_EQ(std::filesystem::status(dataDir_ / key).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << key;

  // A second start on the same folder keeps the CA (clients keep trusting it) and the accounts.
  startServer(defaultConfig());
  std::ifstream after(server_->caCertificate());
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), ca);
  EXPECT_EQ(account(token)["id"], id);
}

// Requests back to back keep one connection: the idle time-out is far longer than the gap
// between them even on a loaded machine. The test then waits for the server's close itself
// rather than sleeping for a guessed while.
TEST_F(Transport, ConnectionsAreKeptAliveUntilTheyIdleTooLong) {
  auto config = defaultConfig();
  config.idleTimeout = std::chrono::seconds(2);
  startServer(config);
  std::string token = registerGuest();
  EXPECT_EQ(get("user", token).newConnections, 0);
  // Taken before the last request, so the server's idle time starts after it.
  const auto beforeTheLastRequest = std::chrono::steady_clock::now();
  EXPECT_EQ(get("user", token).newConnections, 0);
  ASSERT_TRUE(client_->waitUntilTheServerCloses(std::chrono::seconds(60)));
  EXPECT_GE(std::chrono::steady_clock::now() - beforeTheLastRequest, config.idleTimeout)
      << "closed before its idle time-out";
  auto afterIdle = get("user", token);
  EXPECT_EQ(afterIdle.status, 200);
  EXPECT_EQ(afterIdle.newConnections, 1);
}

TEST_F(Transport, EveryAnswerIsAnEnvelopeWithTheStatusAsItsCode) {
  auto config = defaultConfig();
  config.maxBodyBytes = 4096;
  startServer(config);
  std::string token = registerGuest();
  struct Case {
    const char* method;
    const char* path;
    std::string body;
    int code;
  };
  const Case cases[] = {
      {"GET", "no/such/endpoint", "", 404},
      {"GET", "auth/register", "", 405},
      {"POST", "user/synchronize", std::string(8192, ' '), 413},
  };
  for (const auto& c : cases) {
    auto answer =
        client_->send(c.method, server_->baseUrl() + c.path, {{"Authorization", "Bearer " + token}}, c.body);
    EXPECT_EQ(answer.status, c.code) << c.path;
    EXPECT_EQ(answer.json()["code"], c.code) << c.path << ": " << answer.body;
    EXPECT_TRUE(answer.json()["data"].is_array()) << c.path;
  }
  // After a refused oversized body the server closed that connection; the next request still works.
  EXPECT_EQ(get("user", token).status, 200);
}

TEST_F(Transport, MaintenanceAnswers503Everywhere) {
  auto config = defaultConfig();
  config.maintenance = true;
  startServer(config);
  for (const auto& [method, path] :
       {std::pair{"POST", "auth/register"}, std::pair{"GET", "user"}, std::pair{"POST", "user/profile"},
        std::pair{"POST", "user/synchronize"}}) {
    auto answer = client_->send(method, server_->baseUrl() + path, {});
    EXPECT_EQ(answer.status, 503) << path;
    EXPECT_EQ(answer.json()["code"], 503) << path;
  }
}

TEST_F(Transport, RegistrationsPastTheHourlyLimitAreRefusedWithoutAToken) {
  auto config = defaultConfig();
  config.registrationsPerHourPerAddress = 2;
  startServer(config);
  registerGuest();
  registerGuest();
  auto refused = postWithoutHeaders("auth/register");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.json(), (nlohmann::json{{"code", 429},
                                            {"data", nlohmann::json::array()},
                                            {"message", "too many registrations from this address"}}));
}

TEST_F(Transport, AStoreThatCannotWriteAnswers503WhichTheClientRetries) {
  if (database_.postgresql()) GTEST_SKIP() << "SQLite's write lock; PostgreSQL's outage is the next test";
  auto config = defaultConfig();
  config.storageBusyTimeout = std::chrono::milliseconds(100);
  startServer(config);
  std::string token = registerGuest();
  // Another writer holds the database: the upload must not be answered as if it were stored.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir_ / "server.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto answer = upload(token, validDocument().dump());
  auto registration = postWithoutHeaders("auth/register");
  // Above all never 401 on the account fetch: the client would wipe its progress and start anew.
  // A fetch is a read (the visit is noted at most once a minute), so it goes on meanwhile.
  auto fetch = get("user", token);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.json()["code"], 503);
  EXPECT_EQ(registration.status, 503);
  EXPECT_EQ(fetch.status, 200);
  EXPECT_EQ(upload(token, validDocument().dump()).status, 200);
}

TEST_F(Transport, ADatabaseThatCannotBeReachedAnswers503AndTheServerReconnectsAfter) {
  if (!database_.postgresql()) GTEST_SKIP() << "a PostgreSQL outage";
  startServer(defaultConfig());
  std::string token = registerGuest();
  ASSERT_EQ(get("user", token).status, 200);
  // The database refuses new sessions and drops the server's: every call must say "retry later".
  std::string name = database_.uri().substr(database_.uri().rfind('/') + 1);
  std::string cluster = std::getenv("VANDREL_TEST_DATABASE");
  ASSERT_EQ(runOnPostgresql(cluster, "ALTER DATABASE " + name +
                                         " ALLOW_CONNECTIONS false; SELECT "
                                         "pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                         name + "'"),
            "");
  auto fetch = get("user", token);
  auto answer = upload(token, validDocument().dump());
  auto registration = postWithoutHeaders("auth/register");
  ASSERT_EQ(runOnPostgresql(cluster, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true"), "");
  EXPECT_EQ(fetch.status, 503) << fetch.body;
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.json()["code"], 503);
  EXPECT_EQ(registration.status, 503);
  EXPECT_EQ(get("user", token).status, 200);
  EXPECT_EQ(upload(token, validDocument().dump()).status, 200);
}

TEST_F(Transport, TheLogNeverHoldsATokenOrTheAuthorizationHeader) {
  std::mutex mutex;
  std::string logged;
  int sink = base::Log::addSink([&](base::LogLevel, std::string_view area, std::string_view message) {
    std::lock_guard lock(mutex);
    logged += std::string(area) + ": " + std::string(message) + "\n";
  });
  startServer(defaultConfig());
  std::string token = registerGuest();
  account(token);
  upload(token, validDocument().dump());
  upload(token, "{\"token\": \"" + token + "\"}");  // refused, and its reason is logged
  post("user/profile", token, "{\"display_name\": \"" + token + "\"}");
  get("user", "wrong" + token);
  // A bearer put in the path or the query, as a careless client might: the logged path hides it.
  get("user/" + token, token);
  get("user?token=" + token + "&x=Bearer%20" + token, token);
  get("user/Bearer%20" + token.substr(0, 20), token);
  server_->stop();
  base::Log::removeSink(sink);
  std::lock_guard lock(mutex);
  EXPECT_NE(logged.find("POST /api/v1/auth/register 201"), std::string::npos) << logged;
  EXPECT_EQ(logged.find(token), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Bearer"), std::string::npos) << logged;
}

}  // namespace
}  // namespace vandrel::server::test
