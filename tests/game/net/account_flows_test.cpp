// The sign-in flows against a scripted server and the fake sign-in service: which branch the
// exchange's answer takes, what its failures leave behind, the sign-in button's own rules, and
// that no upload leaves while a download is owed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "game/menus/sign_in/signin_script.hpp"
#include "game/net/account_flows.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"
#include "platform/signin/fake_account_signin.hpp"

using namespace vandrel;
using game::net::NetHandler;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Runs the account flows in a real world whose server transport and sign-in service are scripted.
// A test fills the answers map, starts a flow, and advances frames so that requests go out and
// answers come back. It then checks the stored preferences and the list of sent requests.
// Preferences carry the state between steps, so tests that loop over cases reset the keys an
// earlier case changed.
constexpr const char* kBase = "https://game.test/api/v1/";

const std::string kUser =
    R"({"code": 200, "data": [{"id": 42, "username": "player42", "email": "a@b.c",
        "profile": {"display_name": null, "invite_code": "ABC234", "data": null}}]})";

class AccountFlowsTest : public ::testing::Test {
 protected:
  engine::World world;
  // These references point into the world's services, so world must be declared before them. The
  // casts throw std::bad_cast if the world was built with other implementations.
  platform::ScriptedHttpClient& http =
      dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  platform::FakeAccountSignin& signin = dynamic_cast<platform::FakeAccountSignin&>(*world.services().signin);
  platform::PrefsStore& prefs = *world.services().prefs;
  std::map<std::string, std::string> answers;  // "METHOD path" -> body
  NetHandler* net = nullptr;

  void SetUp() override {
    // A request without an entry in answers gets status 0, as if the connection had failed. Listed
    // ones get HTTP status 200, so the outcomes the tests vary come from the code inside the body.
    http.setScript([this](const HttpRequest& r) {
      auto it = answers.find(r.method + " " + r.url.substr(std::string(kBase).size()));
      if (it == answers.end()) return HttpResponse{0, {}, "refused"};
      return HttpResponse{200, it->second, {}};
    });
    // The guest's token is stored before the handler is created, so that it starts as an existing
    // guest.
    prefs.setText("Token", "guest-token");
    prefs.setText("gust_faild", "false");
    answers["GET user"] = kUser;
    auto& gm = world.create("gamemanager");
    gm.add<game::gamemanager>();
    net = &gm.addChild("NetHandler").add<NetHandler>();
    // Lets the start-up traffic run, then forgets it, so that a test sees just the requests it
    // causes.
    frames(2);
    http.clearSent();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0 / 60.0);
      world.services().pump();
    }
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const HttpRequest& r : http.sent())
      out.push_back(r.method + " " + r.url.substr(std::string(kBase).size()));
    return out;
  }
  bool wasSent(const std::string& request) const {
    auto s = sent();
    return std::find(s.begin(), s.end(), request) != s.end();
  }
};

}  // namespace

TEST_F(AccountFlowsTest, OnlyTheBooleanFalseBringsTheAccountsProgressAndHoldsUploadsBack) {
  struct Case {
    const char* isFirstTime;
    bool existing;
  };
  // The text is pasted into the JSON unchanged: the first two cases become booleans and the quoted
  // ones strings. A quoted "false" takes the same path as true.
  for (Case c :
       {Case{"false", true}, Case{"true", false}, Case{"\"false\"", false}, Case{"\"False\"", false}}) {
    SCOPED_TRACE(c.isFirstTime);
    prefs.setText("Token", "guest-token");
    // The previous case left the account's token in use. The header is rebuilt from the restored
    // guest token, which the Authorization check below depends on.
    net->rebuildHeader();
    prefs.setText("Register_process_not_complate", "");
    prefs.setText("TakeGameData_faild", "false");  // the last case's download found no document
    answers["POST auth/login"] =
        std::string(R"({"code": 200, "data": [{"token": "account-token", "is_first_time": )") +
        c.isFirstTime + "}]}";
    http.clearSent();
    // Holding the answer back makes it possible to inspect the exchange request before its result
    // changes the token.
    http.hold(true);
    game::net::Register(*net, "id-token");
    frames(1);
    ASSERT_EQ(sent(), std::vector<std::string>{"POST auth/login"});
    EXPECT_EQ(http.sent()[0].headers.at("Authorization"), "Bearer guest-token");  // still the guest's
    // Releases just the exchange's answer for one frame. The hold is then set again, so the state
    // between sending the follow-ups and hearing back stays visible.
    http.hold(false);
    frames(1);
    http.hold(true);  // the follow-ups are sent; their answers wait
    frames(1);
    EXPECT_EQ(prefs.getText("Token"), "account-token");
    EXPECT_EQ(prefs.getText("sign_in_status"), "true");
    // A new account uploads the guest's progress at once. An existing one owes a download instead,
    // and its unfinished mark stays "true" while that is pending.
    EXPECT_EQ(wasSent("POST user/synchronize"), !c.existing);
    EXPECT_EQ(net->downloadPending(), c.existing);
    EXPECT_EQ(prefs.getText("Register_process_not_complate"), c.existing ? "true" : "false");
    if (c.existing) {
      // An upload asked for meanwhile (the friend list's, a play scene's) is held back.
      net->setGameData();
      EXPECT_FALSE(wasSent("POST user/synchronize"));
      // The upload is not lost: it is marked as failed so that it can be sent later.
      EXPECT_EQ(prefs.getText("SendGameData_faild"), "true");
    }
    http.hold(false);
    frames(2);
    // Clears the mark so that the next case does not start with an upload owed.
    prefs.setText("SendGameData_faild", "false");
  }
}

TEST_F(AccountFlowsTest, AFailedExchangeLeavesTheGuestAndMarksOnlyWhatTheNextStartMustUndo) {
  struct Case {
    const char* answer;
    const char* halfLinked;
  };
  // Of these answers just 401 leaves no mark. A 503, a reply lacking the token or is_first_time,
  // and a body that is not JSON set it to "true". The token "t" is not adopted, because its reply
  // is incomplete.
  for (Case c : {Case{R"({"code": 503, "data": []})", "true"}, Case{R"({"code": 401, "data": []})", ""},
                 Case{R"({"code": 200, "data": [{"is_first_time": true}]})", "true"},
                 Case{R"({"code": 200, "data": [{"token": "t"}]})", "true"}, Case{"not json", "true"}}) {
    SCOPED_TRACE(c.answer);
    prefs.setText("Register_process_not_complate", "");
    prefs.setText("TakeGameData_faild", "false");  // the last case's download found no document
    answers["POST auth/login"] = c.answer;
    game::net::Register(*net, "id-token");
    frames(2);
    EXPECT_EQ(prefs.getText("Token"), "guest-token");
    EXPECT_NE(prefs.getText("sign_in_status"), "true");
    EXPECT_EQ(prefs.getText("Register_process_not_complate"), c.halfLinked);
  }
}

TEST_F(AccountFlowsTest, AnUploadTheServerHoldsBackIsNotRetriedButARefusedOneIs) {
  // Code 409 counts as settled and clears the failure mark, while 400 sets it.
  answers["POST user/synchronize"] = R"({"code": 409, "data": []})";
  net->setGameData();
  frames(2);
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "false");
  answers["POST user/synchronize"] = R"({"code": 400, "data": []})";
  net->setGameData();
  frames(2);
  EXPECT_EQ(prefs.getText("SendGameData_faild"), "true");
}

TEST_F(AccountFlowsTest, TheViralButtonStaysAndIsSwitchedOffWhileOthersFollowTheStatus) {
  answers["POST auth/login"] =
      R"({"code": 200, "data": [{"token": "account-token", "is_first_time": true}]})";
  for (const char* name : {"ButtonViral", "ButtonSignin"}) {
    SCOPED_TRACE(name);
    // The first pass ends signed in, so the status is put back before the next script starts.
    prefs.setText("sign_in_status", "false");
    auto& holder = world.create(std::string("Holder") + name);
    auto& script = holder.add<game::SigninScript>();
    auto& button = holder.addChild(name).add<engine::ui::Button>();
    auto& done = holder.addChild("Done");
    script.google_signin = &button;
    script.done = &done;
    const bool viral = std::string(name) == "ButtonViral";
    frames(1);
    EXPECT_TRUE(button.object().activeSelf());
    if (!viral) {
      EXPECT_FALSE(done.activeSelf());
    }

    // The fake service is shared by both passes and its counter keeps running, so the check
    // compares against the count before the click.
    const int before = signin.interactiveCalls;
    script.SignInClicked();
    frames(2);  // the account probe answers
    // Stops here if no sign-in was opened, since finish below needs one to complete.
    ASSERT_EQ(signin.interactiveCalls, before + 1);
    EXPECT_TRUE(signin.configurations.back().requestIdToken);
    EXPECT_FALSE(signin.configurations.back().useGameSignIn);
    signin.finish(platform::FakeAccountSignin::completedWith("id-token"));
    // The id token still has to be exchanged through auth/login, which takes further frames before
    // the status changes.
    frames(3);
    EXPECT_EQ(prefs.getText("sign_in_status"), "true");
    EXPECT_TRUE(done.activeSelf());
    // After success the viral button stays visible but cannot be pressed, while the other is
    // hidden and keeps its interactable flag.
    EXPECT_EQ(button.object().activeSelf(), viral);
    EXPECT_EQ(button.interactable, !viral);
    // Removes this pass's script so that it cannot react to the status reset of the next pass.
    world.destroy(holder);
    frames(1);
  }
}

TEST_F(AccountFlowsTest, ACancelledSignInSendsNothingAndAHalfLinkedStartSignsOutToANewGuest) {
  auto& holder = world.create("Holder");
  auto& script = holder.add<game::SigninScript>();
  script.google_signin = &holder.addChild("ButtonSignin").add<engine::ui::Button>();
  frames(1);
  script.SignInClicked();
  frames(2);
  platform::SigninResult cancelled;
  cancelled.outcome = platform::SigninResult::Outcome::Cancelled;
  signin.finish(cancelled);
  frames(2);
  EXPECT_FALSE(wasSent("POST auth/login"));

  // The next start finds the exchange unfinished.
  prefs.setText("Register_process_not_complate", "true");
  // Together the two marks describe a start that looks signed in although its exchange never
  // finished. The new script must trust the unfinished mark over the status.
  prefs.setText("sign_in_status", "true");
  answers["POST auth/register"] = R"({"code": 201, "data": [{"token": "new-guest"}]})";
  http.clearSent();
  auto& again = world.create("Again");
  auto& second = again.add<game::SigninScript>();
  second.google_signin = &again.addChild("ButtonSignin").add<engine::ui::Button>();
  // These frames cover the sign-out, the guest registration and its answer. Afterwards the new
  // guest's token is stored and both marks read "false".
  frames(3);
  EXPECT_EQ(signin.signOuts, 1);
  EXPECT_TRUE(wasSent("POST auth/register"));
  EXPECT_EQ(prefs.getText("Token"), "new-guest");
  EXPECT_EQ(prefs.getText("sign_in_status"), "false");
  EXPECT_EQ(prefs.getText("Register_process_not_complate"), "false");
}

TEST_F(AccountFlowsTest, ANameChangeFetchesTheAccountOnAnyAnswerButMaintenance) {
  struct Case {
    const char* answer;
    bool refetched;
  };
  // A refusal with 400 refetches just as a success does. Code 503 and a body that is not JSON do
  // not.
  for (Case c : {Case{R"({"code": 200, "data": []})", true}, Case{R"({"code": 400, "data": []})", true},
                 Case{R"({"code": 503, "data": []})", false}, Case{"<html>", false}}) {
    SCOPED_TRACE(c.answer);
    answers["POST user/profile"] = c.answer;
    http.clearSent();
    game::net::UpdateProfileBtn(*net, "Ali 2");
    frames(2);
    ASSERT_FALSE(http.sent().empty());
    // The profile change must be the first request sent, and its body holds the display name and
    // nothing else.
    EXPECT_EQ(nlohmann::json::parse(http.sent()[0].body), (nlohmann::json{{"display_name", "Ali 2"}}));
    EXPECT_EQ(wasSent("GET user"), c.refetched);
  }
}
