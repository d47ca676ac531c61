// Signing in through the real binary against its embedded server, with the local sign-in of
// headless runs (signin.local.*): a guest that signs in for the first time keeps its progress on
// the account; signing in to an account that was there before brings the account's progress,
// starts again at the start-up scene and never sends the guest's state over it; signing out
// makes a new guest; a lost login keeps the local best level.

#include <algorithm>

#include "app/embedded_server.hpp"
#include "server/game_server.hpp"
#include "vandrel_process.hpp"

namespace {

using vandrel::server::GameServer;

class SignInRunner : public vandrel::test::TempFolderTest {
 protected:
  // Runs on the same data folder each time, so the runs share the embedded server's data.
  nlohmann::json play(const std::string& script, const std::string& env = "") {
    auto r =
        vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                      path("report.json") + " --set Tutorial=int:2 --do \"" + script + "\"",
                                  env);
    EXPECT_EQ(r.status, 0) << r.output;
    output = r.output;
    return readJson(path("report.json"));
  }

  // The game's server, on its folder between runs.
  std::unique_ptr<GameServer> server() {
    vandrel::server::ServerConfig config;
    config.dataDir = vandrel::app::EmbeddedServer::folderIn(path("data"));
    auto started = GameServer::start(config);
    if (auto* s = std::get_if<std::unique_ptr<GameServer>>(&started)) return std::move(*s);
    ADD_FAILURE() << std::get<std::string>(started);
    return nullptr;
  }
  static nlohmann::json documentOf(GameServer& s, std::int64_t id) {
    auto account = s.store().account(id, std::nullopt);
    if (!account || !account->progressDocument) return nullptr;
    return nlohmann::json::parse(*account->progressDocument);
  }
  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    for (auto at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) ++n;
    return n;
  }

  std::string output;
};

// Start-up, then the profile card of the greeting menu.
// The sign-in parts live on the profile card's account tab.
constexpr const char* kProfile = "wait 5; press ProfileBtn; wait 0.2; press ProfileTab1; wait 0.2; ";

}  // namespace

TEST_F(SignInRunner, AFirstSignInLinksTheGuestAndUploadsTheLocalProgress) {
  auto p = play(std::string(kProfile) + "press ButtonSignin; wait 2")["prefs"];
  EXPECT_EQ(p["sign_in_status"], "true");
  EXPECT_EQ(p["Register_process_not_complate"], "false");
  // After the exchange the local state goes up with the account's token.
  auto login = output.find("POST /api/v1/auth/login 200");
  ASSERT_NE(login, std::string::npos) << output;
  EXPECT_NE(output.find("POST /api/v1/user/synchronize 200", login), std::string::npos) << output;
  EXPECT_EQ(output.find("/user/synchronize 409"), std::string::npos);

  auto s = server();
  ASSERT_TRUE(s);
  const std::int64_t id = std::stoll(p["id_in_server"].get<std::string>());
  auto account = s->store().account(id, std::nullopt);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->email, "player@example.com");
  auto document = documentOf(*s, id);
  EXPECT_EQ(document["Balls"], 20);
  EXPECT_EQ(document["Tutorial"], 2);  // the state of this phone, not a fresh one
}

TEST_F(SignInRunner, ACancelledOrFailedSignInChangesNothingAndTakesTheLoadingPanelAway) {
  for (const char* outcome : {"cancel", "fault"}) {
    auto r = play(std::string(kProfile) + "press ButtonSignin; wait 1",
                  std::string("VANDREL_SETTING_SIGNIN_LOCAL_OUTCOME=") + outcome);
    EXPECT_NE(r["prefs"]["sign_in_status"], "true") << outcome;
    EXPECT_EQ(output.find("auth/login"), std::string::npos) << outcome;
    const auto& v = r["visible"];
    EXPECT_EQ(std::find(v.begin(), v.end(), "VideoLoadingPanel"), v.end()) << outcome;
    EXPECT_NE(std::find(v.begin(), v.end(), "ButtonSignin"), v.end()) << outcome;
  }
}

TEST_F(SignInRunner, TheAddressDialogSignsInWithTheAddressTheDialogHolds) {
  const std::string prompt = "VANDREL_SETTING_SIGNIN_LOCAL_OUTCOME=prompt";
  auto asked = play(std::string(kProfile) + "press ButtonSignin; wait 0.5", prompt);
  const auto& v = asked["visible"];
  EXPECT_NE(std::find(v.begin(), v.end(), "SigninDialog"), v.end());
  EXPECT_EQ(output.find("auth/login"), std::string::npos);

  // Back cancels the dialog alone: the profile card behind it stays.
  auto back = play(std::string(kProfile) + "press ButtonSignin; wait 0.5; back; wait 0.5", prompt);
  const auto& after = back["visible"];
  EXPECT_EQ(std::find(after.begin(), after.end(), "SigninDialog"), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "TotalProfilePanel"), after.end());
  EXPECT_EQ(std::find(after.begin(), after.end(), "VideoLoadingPanel"), after.end());
  EXPECT_NE(back["prefs"]["sign_in_status"], "true");

  auto p =
      play(std::string(kProfile) + "press ButtonSignin; wait 0.5; press SigninDialogOkBtn; wait 1", prompt);
  EXPECT_EQ(p["prefs"]["sign_in_status"], "true");
  const auto& shown = p["visible"];
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "SigninDialog"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "SignInDone"), shown.end());
}

TEST_F(SignInRunner, SigningInToAnExistingAccountBringsItsProgressAndNeverUploadsTheGuestsOverIt) {
  // A linked account.
  auto linked = play(std::string(kProfile) + "press ButtonSignin; wait 2")["prefs"];
  ASSERT_EQ(linked["sign_in_status"], "true");
  const std::int64_t account = std::stoll(linked["id_in_server"].get<std::string>());
  // Signing out makes a new guest, which takes this phone's state.
  auto out = play(std::string(kProfile) + "press ButtonSignOut; wait 2")["prefs"];
  EXPECT_EQ(out["sign_in_status"], "false");
  EXPECT_EQ(out["gust_faild"], "false");
  const std::int64_t guest = std::stoll(out["id_in_server"].get<std::string>());
  EXPECT_NE(guest, account);
  // Meanwhile another phone took the account ahead of this one: best level 7.
  std::int64_t ahead = 0;
  {
    auto s = server();
    ASSERT_TRUE(s);
    nlohmann::json document = documentOf(*s, account);
    document["BestLevel"] = 7;
    vandrel::server::ProgressUpload upload;
    upload.document = document.dump();
    upload.digest = "best level 7";
    upload.figures.bestLevel = 7;
    upload.now = 1'900'000'000;
    ahead = s->store().saveProgress(account, upload, {}).version;
  }

  {
    auto s = server();
    ASSERT_TRUE(s);
    EXPECT_EQ(documentOf(*s, guest)["BestLevel"], 0);
  }

  // The guest signs in to the account: the download is applied and the game starts again.
  auto back = play(std::string(kProfile) + "press ButtonSignin; wait 0.8");
  EXPECT_EQ(back["prefs"]["sign_in_status"], "true");
  EXPECT_EQ(back["prefs"]["id_in_server"], std::to_string(account));
  EXPECT_EQ(back["prefs"]["BestLevel"], 7);
  EXPECT_EQ(back["prefs"]["Register_process_not_complate"], "false");
  EXPECT_EQ(back["scene"]["name"], "Startup");
  EXPECT_EQ(count("scene Startup (0) loaded"), 2u) << output;
  EXPECT_EQ(output.find("/user/synchronize 409"), std::string::npos) << output;

  // Later uploads carry the account's state; none went lower than it.
  play("wait 8");
  auto s = server();
  ASSERT_TRUE(s);
  EXPECT_EQ(documentOf(*s, account)["BestLevel"], 7);
  for (const auto& entry : s->store().progressHistory(account)) {
    if (entry.version > ahead) {
      EXPECT_GE(entry.bestLevel, 7) << "version " << entry.version;
    }
  }
}

TEST_F(SignInRunner, ALostLoginKeepsTheLocalBestLevelAndTheNewGuestTakesIt) {
  auto first = play(std::string(kProfile) + "press ButtonSignin; wait 2")["prefs"];
  const std::int64_t account = std::stoll(first["id_in_server"].get<std::string>());
  // Signed out, the phone plays as a guest while another phone takes the account to 5; signing in
  // again brings the 5 down. (A signed-in start uploads the phone's state after its friend list,
  // so the server must get ahead while this phone is away from the account.)
  play(std::string(kProfile) + "press ButtonSignOut; wait 2");
  {
    auto s = server();
    ASSERT_TRUE(s);
    nlohmann::json document = documentOf(*s, account);
    document["BestLevel"] = 5;
    vandrel::server::ProgressUpload upload;
    upload.document = document.dump();
    upload.digest = "best level 5";
    upload.figures.bestLevel = 5;
    upload.now = 1'900'000'000;
    (void)s->store().saveProgress(account, upload, {});
  }
  play(std::string(kProfile) + "press ButtonSignin; wait 2");
  auto chosen = play("wait 3");
  ASSERT_EQ(chosen["prefs"]["BestLevel"], 5) << output;
  {
    auto s = server();
    ASSERT_TRUE(s);
    ASSERT_GT(s->store().revokeTokens(account, 1'900'000'000), 0);
  }

  auto lost = play("wait 5")["prefs"];
  EXPECT_EQ(lost["BestLevel"], 5);
  EXPECT_EQ(lost["sign_in_status"], "false");
  const std::int64_t guest = std::stoll(lost["id_in_server"].get<std::string>());
  EXPECT_NE(guest, account);
  auto s = server();
  ASSERT_TRUE(s);
  EXPECT_EQ(documentOf(*s, guest)["BestLevel"], 5);
}
