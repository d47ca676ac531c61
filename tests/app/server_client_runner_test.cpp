// The game against its embedded server, as a player's install meets it: a fresh install gets an
// account and its progress is stored on the server; a start without reachability registers once
// reachability returns; the token never shows in anything a run writes out.

#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "app/embedded_server.hpp"
#include "app/game_session.hpp"
#include "engine/core/world.hpp"
#include "game/net/net_handler.hpp"
#include "platform/net/curl_http_client.hpp"
#include "protocol/progress_document.hpp"
#include "server/game_server.hpp"
#include "server/http/https_server.hpp"
#include "server/tls/local_ca.hpp"
#include "vandrel_process.hpp"

namespace {

class ServerClientRunner : public vandrel::test::TempFolderTest {
 protected:
  vandrel::test::ProcessRun play(const std::string& args, const std::string& env = "") {
    return vandrel::test::runVandrel(
        "--headless " + args + " --data-dir " + path("data") + " --report " + path("report.json"), env);
  }
  nlohmann::json prefs() { return readJson(path("report.json"))["prefs"]; }

  // The stored token, read from the game's store as it is.
  std::string storedToken() {
    sqlite3* db = nullptr;
    std::string token;
    if (sqlite3_open_v2(path("data/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Token'", -1, &st, nullptr);
      if (st && sqlite3_step(st) == SQLITE_ROW)
        token = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return token;
  }
  static std::string fileText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Every answer is capped: a server (or anything posing as one) that sends more than the cap makes
// the request take its failure branch instead of growing the game's memory with it.
TEST_F(ServerClientRunner, AnAnswerPastTheCapTakesTheFailureBranch) {
  auto tls = vandrel::server::prepareLocalTls(path("tls"), "127.0.0.1");
  ASSERT_TRUE(std::holds_alternative<vandrel::server::TlsFiles>(tls));
  const auto& files = std::get<vandrel::server::TlsFiles>(tls);
  vandrel::server::HttpsServerOptions options;
  options.certificateChainFile = files.certificateChain;
  options.privateKeyFile = files.privateKey;
  auto started = vandrel::server::HttpsServer::start(options, [](const vandrel::server::HttpRequest& r) {
    std::size_t size = r.target == "/big" ? 2 * 1024 * 1024 : 512 * 1024;
    return vandrel::server::HttpResponse{200, std::string(size, 'x'), "application/json"};
  });
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<vandrel::server::HttpsServer>>(started));
  auto& server = *std::get<std::unique_ptr<vandrel::server::HttpsServer>>(started);
  vandrel::platform::CurlHttpClient http;
  auto ask = [&](const std::string& target, std::size_t cap) {
    vandrel::platform::HttpRequest r;
    r.method = "GET";
    r.url = "https://127.0.0.1:" + std::to_string(server.port()) + target;
    r.caFile = files.caCertificate.string();
    r.maxAnswerBytes = cap;
    std::optional<vandrel::platform::HttpResponse> got;
    http.send(r, [&](const vandrel::platform::HttpResponse& a) { got = a; });
    for (int i = 0; i < 1000 && !got; ++i) {
      http.wait(std::chrono::milliseconds(10));
      http.pump();
    }
    return got.value_or(vandrel::platform::HttpResponse{0, {}, "no answer in time"});
  };
  const std::size_t cap = vandrel::platform::HttpRequest{}.maxAnswerBytes;
  auto fits = ask("/small", cap);
  EXPECT_EQ(fits.status, 200) << fits.transport;
  EXPECT_EQ(fits.body.size(), 512u * 1024u);
  auto big = ask("/big", cap);
  EXPECT_FALSE(big.answered());
  EXPECT_TRUE(big.body.empty());
  EXPECT_NE(big.transport.find("larger than"), std::string::npos) << big.transport;
  auto underSmallerCap = ask("/small", 100 * 1024);
  EXPECT_FALSE(underSmallerCap.answered()) << "the cap is a setting";
}

}  // namespace

TEST_F(ServerClientRunner, AFreshInstallGetsAnAccountAndTheServerHoldsItsProgress) {
  auto run = play("--seconds 3");
  ASSERT_EQ(run.status, 0) << run.output;
  nlohmann::json p = prefs();
  EXPECT_EQ(p["Token"], "[redacted]");  // set, and never shown
  EXPECT_EQ(p["gust_faild"], "false");
  // The seeded boards' players come first, so the id is whatever the server gave next.
  std::string id = p.value("id_in_server", "");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(p["player_id"], "player" + id);
  EXPECT_EQ(p["invate_code"], "[issued]");
  EXPECT_EQ(p["InviteCode_failed"], "false");
  EXPECT_EQ(p["SendGameData_faild"], "false");

  // The game's server, started again on its folder, holds the uploaded document.
  vandrel::server::ServerConfig config;
  config.dataDir = vandrel::app::EmbeddedServer::folderIn(path("data"));
  auto started = vandrel::server::GameServer::start(config);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<vandrel::server::GameServer>>(started));
  auto& server = *std::get<std::unique_ptr<vandrel::server::GameServer>>(started);
  auto account = server.store().account(std::stoll(id), std::nullopt);
  ASSERT_TRUE(account && account->progressDocument);
  auto document = nlohmann::json::parse(*account->progressDocument);
  EXPECT_TRUE(vandrel::protocol::checkApplicable(document).ok());
  EXPECT_EQ(document["Balls"], 20);
  EXPECT_EQ(account->inviteCode.size(), 6u);
}

TEST_F(ServerClientRunner, WithoutReachabilityAtTheStartTheCheckRegistersWhenItReturns) {
  const std::string off = "VANDREL_SETTING_DEVICE_REACHABILITY=off";
  auto stillOff = play("--do \"wait 6\"", off);
  ASSERT_EQ(stillOff.status, 0) << stillOff.output;
  EXPECT_EQ(prefs()["gust_faild"], "true");
  EXPECT_FALSE(prefs().contains("Token"));

  auto back = play("--do \"wait 6; reachability on; wait 5.2\"", off);
  ASSERT_EQ(back.status, 0) << back.output;
  EXPECT_EQ(prefs()["gust_faild"], "false");
  EXPECT_EQ(prefs()["Token"], "[redacted]");
}

TEST_F(ServerClientRunner, NoLogLineOfAWholeRunHoldsTheToken) {
  // Bodies logged too, so the answers that carry the token pass the log.
  auto run = play("--seconds 8", "VANDREL_SETTING_NET_LOG_BODIES=true");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string token = storedToken();
  ASSERT_EQ(token.size(), 64u);
  ASSERT_NE(run.output.find("auth/register"), std::string::npos) << "the bodies were not logged";
  EXPECT_EQ(run.output.find(token), std::string::npos);
  EXPECT_EQ(fileText(path("report.json")).find(token), std::string::npos);
  EXPECT_EQ(fileText(path("data/analytics.jsonl")).find(token), std::string::npos);
}

TEST_F(ServerClientRunner, TheClientTrustsExactlyTheEmbeddedServersAuthority) {
  vandrel::app::EmbeddedServer embedded(path("data"));
  auto address = embedded.address().get();
  ASSERT_TRUE(address.ok()) << address.error();
  vandrel::platform::CurlHttpClient http;
  auto ask = [&](const std::string& caFile) {
    vandrel::platform::HttpRequest r;
    r.method = "POST";
    r.url = address.value().baseUrl + "auth/register";
    r.caFile = caFile;
    std::optional<vandrel::platform::HttpResponse> got;
    http.send(r, [&](const vandrel::platform::HttpResponse& a) { got = a; });
    for (int i = 0; i < 500 && !got; ++i) {
      http.wait(std::chrono::milliseconds(10));
      http.pump();
    }
    return got.value_or(vandrel::platform::HttpResponse{0, {}, "no answer in time"});
  };
  auto trusted = ask(address.value().caFile);
  EXPECT_EQ(trusted.status, 201) << trusted.transport;
  auto bundle = ask("");  // the platform's bundle does not know the local authority
  EXPECT_FALSE(bundle.answered());
  EXPECT_NE(bundle.transport.find("certificate"), std::string::npos) << bundle.transport;
}

TEST_F(ServerClientRunner, AServerThatStopsMidRunLeavesTheFlagUpAndTheRetrySucceedsWhenItIsBack) {
  // A stopped listener can leave a kept-alive connection open and silent: the total time-out ends it.
  ::setenv("VANDREL_SETTING_NET_TOTAL_TIMEOUT", "1", 1);
  vandrel::app::Options options;
  options.headless = true;
  options.dataDir = path("data");
  auto opened = vandrel::app::GameSession::open(options);
  ::unsetenv("VANDREL_SETTING_NET_TOTAL_TIMEOUT");
  ASSERT_TRUE(opened.ok()) << opened.error();
  auto session = std::move(opened).value();
  session->start();
  auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session->frame(1.0 / 60);
  };
  auto& prefs = *session->services().prefs;
  frames(2);
  ASSERT_EQ(prefs.getText("gust_faild"), "false");
  ASSERT_EQ(prefs.getText("SendGameData_faild"), "false");

  auto* server = session->embeddedServer()->running();
  const std::uint16_t port = server->port();
  server->stop();
  auto* net = session->world().find("gamemanager/NetHandler")->get<vandrel::game::net::NetHandler>();
  net->setGameData();
  frames(1);
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "true");
  const std::string scene = session->world().activeSceneName();
  net->CheckDataFaild();  // a retry fails too, and the game goes on
  frames(1);
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "true");
  EXPECT_EQ(session->world().activeSceneName(), scene);

  vandrel::server::ServerConfig again;
  again.port = port;
  again.dataDir = vandrel::app::EmbeddedServer::folderIn(path("data"));
  auto back = vandrel::server::GameServer::start(again);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<vandrel::server::GameServer>>(back));
  // The check counts game time, which the greeting menu holds still: run it as its timer would.
  net->CheckDataFaild();
  frames(1);
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "false");
}
