// The server client against a scripted fake server: what it sends at its first frame and in
// its retries, and how each handler reads answers, including the malformed ones.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/progress_snapshot.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"
#include "protocol/progress_document.hpp"

using namespace vandrel;
using game::net::NetHandler;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

constexpr const char* kBase = "https://game.test/api/v1/";

class NetHandlerTest : public ::testing::Test {
 protected:
  // The two references below are initialised from this world, so it has to stay declared before
  // them.
  engine::World world;
  platform::ScriptedHttpClient& http =
      dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  platform::PrefsStore& prefs = *world.services().prefs;
  // "METHOD path" -> answer body; a path with no entry gets a transport failure.
  std::map<std::string, std::string> answers;

  // The script looks the path up when a request is answered, so a test can change an entry between
  // frames. Each scripted body comes with HTTP status 200, which means the failures tested here
  // are carried by the body's own code or shape. Status 0 stands for a transport that never got an
  // answer.
  void SetUp() override {
    http.setScript([this](const HttpRequest& r) {
      auto it = answers.find(r.method + " " + r.url.substr(std::string(kBase).size()));
      if (it == answers.end()) return HttpResponse{0, {}, "refused"};
      return HttpResponse{200, it->second, {}};
    });
  }

  // Only builds the objects; the requests these tests wait for go out once frames() ticks the
  // world. A test can therefore still hold the transport or set prefs after this call.
  NetHandler& start() {
    auto& gm = world.create("gamemanager");
    gm.add<game::gamemanager>();
    return gm.addChild("NetHandler").add<NetHandler>();
  }
  // Each turn is a sixtieth of a second, so 60 * 5 turns cover one five-second interval of the
  // retry check. The pump comes after the tick, so requests made in a tick can be answered in the
  // same turn.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0 / 60.0);
      world.services().pump();
    }
  }
  // The requests to the game server (the metadata read goes to a host of its own).
  static std::vector<HttpRequest> toServer(const std::vector<HttpRequest>& all) {
    std::vector<HttpRequest> out;
    for (const HttpRequest& r : all)
      if (r.url.rfind(kBase, 0) == 0) out.push_back(r);
    return out;
  }
  std::vector<HttpRequest> serverRequests() const { return toServer(http.sent()); }
  // Lists what was requested, whether or not an answer was scripted, so a refused path still shows
  // up here in its order.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const HttpRequest& r : serverRequests())
      out.push_back(r.method + " " + r.url.substr(std::string(kBase).size()));
    return out;
  }
  // Going back online passes no forced value, rather than forcing true.
  void offline(bool off) {
    world.services().reachability->force(off ? std::optional<bool>(false) : std::nullopt);
  }
};

const std::string kUser =
    R"({"code": 200, "data": [{"id": 42, "username": "player42", "email": null,
        "profile": {"display_name": null, "invite_code": "ABC234", "data": null}}]})";

}  // namespace

TEST_F(NetHandlerTest, AFreshInstallRegistersThenUploadsAndFetchesItsAccount) {
  answers["POST auth/register"] = R"({"code": 201, "data": [{"token": "tok-1"}]})";
  answers["POST user/synchronize"] = R"({"code": 200, "data": []})";
  answers["GET user"] = kUser;
  start();
  // Holding the answer back shows the registration alone; once it is answered, the requests that
  // need the new token follow.
  http.hold(true);
  frames(1);
  EXPECT_EQ(sent(), std::vector<std::string>{"POST auth/register"});  // nothing else without an account
  EXPECT_TRUE(serverRequests()[0].headers.empty());
  EXPECT_TRUE(serverRequests()[0].body.empty());
  http.hold(false);
  frames(2);
  // The competitions' state follows the registration, as a start with a token asks it.
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        "POST auth/register", "POST user/synchronize", "GET user", "GET user/friendship",
                        "GET user", "GET leaderboard/status", "GET leaderboard/scope/status",
                        "GET user/phone/register/status", "GET leaderboard/scope/text"}));
  EXPECT_EQ(prefs.getText("Token"), "tok-1");
  EXPECT_EQ(prefs.getText("gust_faild"), "false");
  EXPECT_EQ(prefs.getText("invate_code"), "ABC234");
  EXPECT_EQ(prefs.getText("InviteCode_failed"), "false");
  EXPECT_EQ(prefs.getText("player_id"), "player42");
  EXPECT_EQ(prefs.getText("id_in_server"), "42");
  EXPECT_EQ(prefs.getText("display_name"), "player42");  // null display name: the user name
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "false");

  // Index 0 is the registration, so the upload is index 1, the first request that carries the new
  // token.
  const HttpRequest upload = serverRequests()[1];
  EXPECT_EQ(upload.headers.at("Authorization"), "Bearer tok-1");
  EXPECT_EQ(upload.headers.at("Content-Type"), "application/json");
  auto body = nlohmann::json::parse(upload.body);
  ASSERT_EQ(body.size(), 1u);
  ASSERT_TRUE(body.at("data").is_string());
  // The document travels as a JSON text inside the JSON body, so it has to be parsed twice.
  const std::string text = body.at("data").get<std::string>();
  auto document = nlohmann::json::parse(text);
  EXPECT_TRUE(protocol::checkApplicable(document).ok());
  // The plain json type sorts its keys; only ordered_json shows which member was written first.
  EXPECT_EQ(nlohmann::ordered_json::parse(text).begin().key(), "friends_gifts");
  EXPECT_FALSE(document.contains("Token"));
}

TEST_F(NetHandlerTest, RegistrationAnswersThatFailKeepTheFlagUp) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"503 as a number", R"({"code": 503, "data": [{"token": "t"}]})"},
      {"503 as a text", R"({"code": "503", "data": [{"token": "t"}]})"},
      {"500 without data", R"({"code": 500, "message": "x"})"},
      {"not JSON", "<html>bad gateway</html>"},
      {"no code", R"({"data": [{"token": "t"}]})"},
      {"a token of the wrong form", R"({"code": 201, "data": [{"token": {"x": 1}}]})"},
      {"data not an array", R"({"code": 201, "data": {"token": "t"}})"},
  };
  for (const auto& [name, body] : cases) {
    // A new world for each case starts with empty prefs, so a flag or token from one case can't
    // decide the next.
    engine::World w;
    auto& client = dynamic_cast<platform::ScriptedHttpClient&>(w.services().server->transport());
    client.setScript([&](const HttpRequest&) { return HttpResponse{200, body, {}}; });
    auto& gm = w.create("gamemanager");
    gm.add<game::gamemanager>();
    gm.addChild("NetHandler").add<NetHandler>();
    for (int i = 0; i < 3; ++i) {
      w.tick(1.0 / 60.0);
      w.services().pump();
    }
    EXPECT_EQ(w.services().prefs->getText("gust_faild"), "true") << name;
    EXPECT_EQ(w.services().prefs->getText("Token"), "") << name;
    // Exactly one request in three frames means that the failure is neither retried at once nor
    // followed by requests that need an account.
    EXPECT_EQ(toServer(client.sent()).size(), 1u) << name;
  }
}

// With a readable token, the code 500 does not stop the registration, unlike 503 in the cases
// above. The code is a text here, which is read like a number.
TEST_F(NetHandlerTest, ACodeOtherThan503WithATokenStillRegisters) {
  answers["POST auth/register"] = R"({"code": "500", "data": [{"token": "tok-2"}]})";
  start();
  frames(2);
  EXPECT_EQ(prefs.getText("Token"), "tok-2");
  EXPECT_EQ(prefs.getText("gust_faild"), "false");
}

TEST_F(NetHandlerTest, OfflineAtTheFirstFrameTheCheckRegistersOnceOnlineAndNothingElse) {
  answers["POST auth/register"] = R"({"code": 201, "data": [{"token": "tok-3"}]})";
  // Both flags ask for a retry, yet the pass that registers must leave them alone, since there is
  // no token to send them with.
  prefs.setText("SendGameData_faild", "true");
  prefs.setText("InviteCode_failed", "true");
  offline(true);
  start();
  frames(60 * 6);  // the first check and one more run
  EXPECT_TRUE(serverRequests().empty());
  EXPECT_EQ(prefs.getText("gust_faild"), "true");

  offline(false);
  // With the answer held, no token arrives, so the requests that follow a registration can't blur
  // what this one pass sent.
  http.hold(true);
  frames(60 * 5 + 1);  // within 5 s the next check runs
  EXPECT_EQ(sent(), std::vector<std::string>{"POST auth/register"}) << "nothing else in that pass";
  http.hold(false);
  frames(1);
  EXPECT_EQ(prefs.getText("gust_faild"), "false");
}

TEST_F(NetHandlerTest, WithoutTheRegistrationFlagTheCheckRetriesNothing) {
  // A token is present but gust_faild was never written. An absent flag is not the same as
  // "false": the check retries the upload and the invite code only once the flag reads "false".
  prefs.setText("Token", "tok");
  prefs.setText("SendGameData_faild", "true");
  prefs.setText("InviteCode_failed", "true");
  start();
  http.hold(true);
  frames(60 * 6);
  // Only the upload is looked for, because a first frame with a token may send a GET user of its
  // own.
  for (const std::string& s : sent()) EXPECT_TRUE(s != "POST user/synchronize") << "absent gust_faild";

  prefs.setText("gust_faild", "false");
  // Forgets the requests of the first six seconds, so the list below holds just the retries: the
  // upload for SendGameData_faild, then GET user for InviteCode_failed.
  http.clearSent();
  frames(60 * 5);
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST user/synchronize", "GET user"}));
}

TEST_F(NetHandlerTest, WithATokenTheFirstFrameSendsTheStatusRequestsInOrder) {
  prefs.setText("Token", "tok");
  prefs.setInt("BestLevel", 3);
  start();
  // Held answers keep the handlers from running, so the list is purely what the first frame sends,
  // and tournomentIsopen is seen as "false" before any status has been read.
  http.hold(true);
  frames(1);
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET leaderboard/status", "GET leaderboard/scope/status",
                                              "GET user/phone/register/status", "GET user", "GET news",
                                              "GET leaderboard/scope/text"}));
  EXPECT_EQ(prefs.getText("tournomentIsopen"), "false");
  for (const HttpRequest& r : serverRequests()) EXPECT_EQ(r.headers.at("Authorization"), "Bearer tok");
}

TEST_F(NetHandlerTest, OnlyStoredUploadsClearTheirFlag) {
  prefs.setText("Token", "tok");
  prefs.setText("gust_faild", "false");
  prefs.setInt("BestLevel", 7);
  NetHandler& net = start();
  frames(1);
  // Each code is pasted into the JSON as it stands, so 200 is a number and the quoted 201 a text;
  // both forms count as stored.
  for (const auto& [code, stored] : std::vector<std::pair<std::string, bool>>{
           {"200", true}, {"\"201\"", true}, {"400", false}, {"503", false}, {"\"503\"", false}}) {
    // Both values are reset before each upload, since a stored one would otherwise leave "false"
    // and 7 behind for the refused ones that follow. last_bestlevel takes over BestLevel only when
    // the server has stored it.
    prefs.setText("SendGameData_faild", "");
    prefs.setInt("last_bestlevel", 0);
    answers["POST user/synchronize"] = R"({"code": )" + code + R"(, "data": []})";
    net.setGameData();
    frames(1);
    EXPECT_EQ(prefs.getText("SendGameData_faild"), stored ? "false" : "true") << code;
    EXPECT_EQ(prefs.getInt("last_bestlevel"), stored ? 7 : 0) << code;
  }
}

TEST_F(NetHandlerTest, TheAccountFetchReadsNullsEmptyEmailsAndALostLogin) {
  prefs.setText("Token", "tok");
  // The login starts as linked, so that the empty email below has something to turn off. The id is
  // a text this time and reads the same as a number.
  prefs.setText("sign_in_status", "true");
  prefs.setInt("BestLevel", 12);
  answers["GET user"] =
      R"({"code": 200, "data": [{"id": "7", "username": "p7", "email": "",
          "profile": {"display_name": "Ali", "invite_code": "X", "data": null}}]})";
  start();
  frames(2);
  EXPECT_EQ(prefs.getText("id_in_server"), "7");
  EXPECT_EQ(prefs.getText("display_name"), "Ali");
  EXPECT_EQ(prefs.getText("sign_in_status"), "false");  // linked, but no e-mail any more

  // A lost login keeps the local progress and registers a new guest.
  answers["GET user"] = R"({"code": 401, "data": []})";
  answers["POST auth/register"] = R"({"code": 201, "data": [{"token": "fresh"}]})";
  world.services().prefs->setText("player_id", "p7");
  NetHandler* net = world.find("gamemanager/NetHandler")->get<NetHandler>();
  net->UserName();
  // Three frames leave room for the 401 and for the registration it sets off, whose answer brings
  // the new token.
  frames(3);
  EXPECT_EQ(prefs.getInt("BestLevel"), 12);
  EXPECT_EQ(prefs.getText("Token"), "fresh");
  EXPECT_EQ(prefs.getText("player_id"), "p7");  // the 401 body has no account: the handler stops
}

TEST(NetRequests, EveryOperationHasItsPathBodyAndOfflineRule) {
  namespace r = game::net::requests;
  using game::net::Offline;
  EXPECT_EQ(r::Profile("42").path, "user/profile/42");
  // The slash in the score is sent as a decimal point, and the score itself as a text, not a
  // number.
  EXPECT_EQ(nlohmann::json::parse(r::SetTournomentScore("12/5").body), (nlohmann::json{{"score", "12.5"}}));
  EXPECT_EQ(r::Setprizeconsume().body, "{}");
  EXPECT_EQ(nlohmann::json::parse(r::Register("id").body),
            (nlohmann::json{{"provider", "google"}, {"token", "id"}}));
  EXPECT_EQ(r::gust().offline, Offline::SetFlag);
  // An assertion that stops the test, because the next line reads through the optional.
  ASSERT_TRUE(r::gust().failureFlag);
  EXPECT_EQ(r::gust().failureFlag->name, "gust_faild");
  EXPECT_EQ(r::user_best_level().offline, Offline::Nothing);
  EXPECT_EQ(r::CupStatus().offline, Offline::NoTest);
  EXPECT_EQ(r::AddFriend("c").offline, Offline::ShowMessage);
  // Each escape with four hex digits becomes one character, so the four escapes give a four-letter
  // word. The last one has no valid digits and stays exactly as it was written.
  EXPECT_EQ(game::net::DecodeEncodedNonAsciiCharacters(R"(\u0633\u0644\u0627\u0645 ok \u00zz)"),
            "سلام ok \\u00zz");
}

namespace {

// An account answer whose stored progress is `document`.
std::string userWithDocument(const nlohmann::json& document) {
  // The progress goes in as dumped text, the same nesting as in an upload, so the client has to
  // parse the answer and then the text inside it.
  nlohmann::json answer = {
      {"code", 200},
      {"data",
       {{{"id", 5},
         {"username", "p5"},
         {"email", nullptr},
         {"profile", {{"display_name", nullptr}, {"invite_code", "SRV234"}, {"data", document.dump()}}}}}}};
  return answer.dump();
}

}  // namespace

TEST_F(NetHandlerTest, ADownloadIsCheckedWholeThenAppliedWithItsTags) {
  prefs.setText("Token", "tok");
  prefs.setText("gust_faild", "false");
  NetHandler& net = start();
  auto& gm = *world.find("gamemanager")->get<game::gamemanager>();
  // Must be set before the state is written below: the tags stored with the values are checked
  // against this same 99 at the end of each case.
  gm.integrityOffset = 99;
  frames(1);
  // The server's progress: what this state uploads.
  gm.BestLevel(15);
  gm.Balls(33);
  gm.GoldenShoes(4);
  // The copy is taken while the state holds 15, 33 and 4. The state then moves to 2, 7 and 9, so
  // each result shows whether a value came from the server or stayed local.
  nlohmann::json server = nlohmann::json::parse(game::net::progressDocument(gm).dump());
  gm.BestLevel(2);
  gm.Balls(7);
  gm.GoldenShoes(9);

  struct Case {
    std::string name;
    std::function<void(nlohmann::json&)> edit;
    bool applies;
    int bestLevel, balls, shoes;
  };
  // 40000 is above 32767, the largest signed 16-bit value. A refused document must change nothing,
  // not even the members that read well. Absent golden shoes are allowed and keep the local 9,
  // while a null there refuses the whole document; a gift_counter of the wrong type does not.
  const std::vector<Case> cases = {
      {"a best level past 16 bits", [](nlohmann::json& d) { d["BestLevel"] = 40000; }, false, 2, 7, 9},
      {"a required member missing late", [](nlohmann::json& d) { d.erase("SpecialBallBuy"); }, false, 2, 7,
       9},
      {"golden shoes null", [](nlohmann::json& d) { d["GoldenShoes"] = nullptr; }, false, 2, 7, 9},
      {"no golden shoes", [](nlohmann::json& d) { d.erase("GoldenShoes"); }, true, 15, 33, 9},
      {"numbers as texts, an optional member of the wrong type",
       [](nlohmann::json& d) {
         d["Balls"] = "33";
         d["gift_counter"] = "many";
       },
       true, 15, 33, 4},
  };
  for (const Case& c : cases) {
    gm.BestLevel(2);
    gm.Balls(7);
    gm.GoldenShoes(9);
    // Emptied so that both outcomes have to write the flag; a value left by the previous case
    // can't pass for this one's.
    prefs.setText("TakeGameData_faild", "");
    nlohmann::json d = server;
    c.edit(d);
    answers["GET user"] = userWithDocument(d);
    net.getGameData();
    frames(1);
    EXPECT_EQ(prefs.getText("TakeGameData_faild"), c.applies ? "false" : "true") << c.name;
    EXPECT_EQ(gm.BestLevel(), c.bestLevel) << c.name;
    EXPECT_EQ(gm.Balls(), c.balls) << c.name;
    EXPECT_EQ(gm.shoes(), c.shoes) << c.name;
    // Checked for refused documents too: the stored values and their tags must agree whether or
    // not anything was applied.
    EXPECT_TRUE(game::tagsMatch(prefs, 99)) << c.name;
  }
  EXPECT_EQ(prefs.getText("invate_code"), "SRV234");
}

TEST_F(NetHandlerTest, UploadsWaitWhileADownloadIsPending) {
  prefs.setText("Token", "tok");
  prefs.setText("gust_faild", "false");
  NetHandler& net = start();
  frames(1);
  http.hold(true);
  http.clearSent();
  // The order matters. The download is sent first and stays pending, so the upload after it must
  // not go out: it would send the very state that the download may be about to replace. It raises
  // its flag instead.
  net.getGameData();
  net.setGameData();
  EXPECT_EQ(sent(), std::vector<std::string>{"GET user"});
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "true");  // the check sends it later
}
