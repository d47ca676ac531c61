/*
 * Gives each test its own server, data folder and HTTPS client, plus shortcuts for the calls most
 * tests make. startServer must come before any request, since it creates both the server and the
 * client that trusts its CA. The request helpers build on get and post, which add the bearer
 * token, while sql goes round the server to its database. Helpers check with EXPECT and return an
 * empty value on an odd answer, so the test runs on.
 */
#include "server/server_fixture.hpp"

#include <sqlite3.h>

#include <random>

#include "base/log.hpp"

namespace vandrel::server::test {

nlohmann::ordered_json validDocument() {
  // The ordered type keeps members in the order they were first added; setting BestLevel again
  // below changes its value, not its place.
  nlohmann::ordered_json doc;
  doc["friends_gifts"] = nlohmann::ordered_json::array();
  for (const char* name : {"BestLevel",
                           "Balls",
                           "Ball",
                           "NewFriendRewardNum",
                           "Season",
                           "MaxSeason",
                           "BonusDaily",
                           "ZeroBall",
                           "InstaPanel",
                           "InstaClaim",
                           "RatePanel",
                           "MY_REWARD_KEY",
                           "RewardBalls",
                           "Tutorial",
                           "FirstStart",
                           "LoadLevelNumber",
                           "LostBall",
                           "SpecialBallNum",
                           "SpecialBallMenuTut",
                           "SpecialBallInGameTutorial",
                           "SpecialBall01",
                           "SpecialBall02",
                           "SpecialBall03",
                           "BestLevelBall",
                           "ZelvoMedal",
                           "ZelvoMedalBtn",
                           "ZelvoMedalAch",
                           "ZelvoMedalG",
                           "BrantokMedal",
                           "BrantokMedalBtn",
                           "BrantokMedalAch",
                           "BrantokMedalG",
                           "TrickyKick",
                           "TrickyKickBtn",
                           "TrickyKickAch",
                           "TrickyKickG",
                           "GoalerRageMedal",
                           "GoalerRageMedalBtn",
                           "GoalerRageMedalAch",
                           "GoalerRageMedalG",
                           "MedalRewardBtnClaimed",
                           "LastReward",
                           "DebugTime",
                           "MarketPlace",
                           "GiftVersionDone",
                           "BallNewItem",
                           "NewItem",
                           "Audio",
                           "MedalNewItem",
                           "SpecialBallBuy"})
    doc[name] = 0;
  doc["BestLevel"] = 12;
  doc["Balls"] = 340;
  doc["Ball"] = 2;
  doc["Timer"] = 12.5;
  doc["LastRewardTime"] = "12/22/2026 23:06:39";
  doc["Gift"] = "";
  doc["ActiveAvatar"] = "Keeper-01";
  doc["AvatarsStatus"] = "Striker-01,Keeper-01,";
  doc["ChallengeCurrentScore"] = 40;
  doc["ChallegeEndTime"] = "1798000000";
  doc["sprite"] = {{"instanceID", 0}};
  doc["sprite3"] = {{"instanceID", 0}};
  return doc;
}

ServerTest::ServerTest() {
  // A random name keeps tests that run at the same time out of each other's folders.
  std::random_device seed;
  dataDir_ = std::filesystem::temp_directory_path() / ("vandrel-server-test-" + std::to_string(seed()));
  base::Log::setStderrEnabled(false);
}

ServerTest::~ServerTest() {
  // The client and server go first, because the folder holds files the server uses. The error_code
  // overload keeps a failed removal from throwing out of a destructor.
  client_.reset();
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
  base::Log::setStderrEnabled(true);
}

ServerConfig ServerTest::defaultConfig() const {
  ServerConfig config;
  config.dataDir = dataDir_;
  config.database = database_.uri();
  // Zero lifts the limit; every guest of a test registers from the same address.
  config.registrationsPerHourPerAddress = 0;
  config.uploadsPerMinutePerAccount = 0;  // tests upload far faster than anyone plays
  config.seedFreshDataFolder = false;     // each test sets up the data it needs
  return config;
}

void ServerTest::startServer(ServerConfig config) {
  // The old server is stopped before the new one starts, as both may use the same folder and
  // database. If the start fails, both pointers stay null.
  client_.reset();
  server_.reset();
  auto started = GameServer::start(std::move(config));
  if (auto* message = std::get_if<std::string>(&started)) FAIL() << *message;
  server_ = std::move(std::get<std::unique_ptr<GameServer>>(started));
  client_ = std::make_unique<HttpsClient>(server_->caCertificate());
}

Answer ServerTest::get(const std::string& path, const std::string& token) {
  // The base URL ends in a slash, so paths are given as "user", not "/user".
  return client_->send("GET", server_->baseUrl() + path, {{"Authorization", "Bearer " + token}});
}

Answer ServerTest::post(const std::string& path, const std::string& token, const std::string& body) {
  return client_->send("POST", server_->baseUrl() + path,
                       {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}}, body);
}

Answer ServerTest::postWithoutHeaders(const std::string& path) {
  return client_->send("POST", server_->baseUrl() + path, {});
}

std::string ServerTest::registerGuest() {
  auto answer = postWithoutHeaders("auth/register");
  EXPECT_EQ(answer.status, 201) << answer.body;
  auto json = answer.json();
  // The checks run in this order because indexing a JSON value that is not an object by name would
  // throw; a missing "data" reads as null and fails is_array.
  if (!json.is_object() || !json["data"].is_array() || json["data"].empty()) return {};
  return json["data"][0].value("token", "");
}

nlohmann::json ServerTest::account(const std::string& token) {
  auto answer = get("user", token);
  EXPECT_EQ(answer.status, 200) << answer.body;
  auto json = answer.json();
  return json.is_object() && json["data"].is_array() && !json["data"].empty() ? json["data"][0]
                                                                              : nlohmann::json();
}

Answer ServerTest::upload(const std::string& token, const std::string& documentText) {
  // The document travels as a JSON string, not as a nested object, so its own spacing and digits
  // survive: {"a": 1} is sent as {"data":"{\"a\": 1}"}.
  return post("user/synchronize", token, nlohmann::json{{"data", documentText}}.dump());
}

std::string ServerTest::sql(const std::string& statements) {
  std::string value;
  if (database_.postgresql()) {
    auto error = runOnPostgresql(database_.uri(), statements, &value);
    EXPECT_EQ(error, "") << statements;
    return value;
  }
  sqlite3* db = nullptr;
  // A second connection to the SQLite file, next to the one the running server holds.
  EXPECT_EQ(sqlite3_open((dataDir_ / "server.db").c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(
      db, statements.c_str(),
      [](void* into, int columns, char** values, char**) {
        auto& out = *static_cast<std::string*>(into);
        // A NULL leaves the result empty, just like no row at all.
        if (columns > 0 && values[0]) out = values[0];
        // A non-zero return ends sqlite3_exec with SQLITE_ABORT, which is why the check below
        // accepts that code. Statements after one that yields a row do not run, so a query belongs
        // last.
        return 1;  // the first row is enough
      },
      &value, &error);
  EXPECT_TRUE(rc == SQLITE_OK || rc == SQLITE_ABORT) << statements << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return value;
}

}  // namespace vandrel::server::test
