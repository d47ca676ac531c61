// Friends, gifts, gift codes, news and the free-ball panel against the embedded server, as a
// fresh install meets the seeded players ("SEED0001" ...) and the seeded gift code "WELCOME".

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "app/embedded_server.hpp"
#include "base/datetime.hpp"
#include "base/numbers.hpp"
#include "server/game_server.hpp"
#include "vandrel_process.hpp"

namespace {

// Each test plays short scripts through the real binary and then checks the JSON report the run
// left. Stored state and the server's data stay in one folder, so a later run continues from the
// earlier one, while the report path is shared too: the readers describe the latest run, and a
// value to compare against must be taken before the next play. Between runs the helpers open the
// same folder directly, to alter a stored value or to ask the server what it holds.
class SocialRunner : public vandrel::test::TempFolderTest {
 protected:
  // A run on the shared data folder; the menu opens once the start-up scene has handed over.
  vandrel::test::ProcessRun play(const std::string& script, const std::string& extra = "") {
    // The script stands inside double quotes on the command line, so it cannot hold one itself;
    // extra follows unquoted and brings its own quotes, as --now does.
    return vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                     path("report.json") + " --do \"" + script + "\" " + extra);
  }
  nlohmann::json report() { return readJson(path("report.json")); }
  nlohmann::json prefs() { return report()["prefs"]; }
  bool visible(const std::string& name) {
    auto v = report()["visible"];
    return std::find(v.begin(), v.end(), name) != v.end();
  }
  // A name missing from the report gives an empty text, so a comparison fails instead of throwing.
  std::string text(const std::string& name) { return report()["texts"].value(name, std::string()); }
  int balls() { return prefs().value("Balls", 0); }
  // Call it after a first run: opening would create a missing database file, but not the prefs
  // table. A failed ASSERT here leaves this helper and not the calling test.
  void setStored(const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path("data/prefs.db").c_str(), &db), SQLITE_OK);
    std::string sql =
        "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('" + key + "', 2, '" + value + "')";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // The server's view of the player's friendships, on the folder the runs left.
  std::vector<vandrel::server::FriendRow> serverFriends() {
    // The server runs inside the test process and is destroyed on return, before another run needs
    // the folder. The player's id comes from the latest report; std::get throws if the server did
    // not start.
    vandrel::server::ServerConfig config;
    config.dataDir = vandrel::app::EmbeddedServer::folderIn(path("data"));
    auto started = vandrel::server::GameServer::start(config);
    auto& server = *std::get<std::unique_ptr<vandrel::server::GameServer>>(started);
    return server.store().social().friends(std::stoll(prefs().value("id_in_server", "0")));
  }
  static constexpr const char* kMenu = "wait 3; press MenuBtn; wait 0.5";
  static constexpr const char* kFriends =
      "wait 3; press MenuBtn; wait 0.5; press ProfileBtn; wait 1; press ProfileTab2";
};

}  // namespace

TEST_F(SocialRunner, ASeededFriendAddedByCodeShowsWithItsGiftWhichPaysOnceAndReachesTheServer) {
  // The code is typed in lower case and still finds SEED0001.
  ASSERT_EQ(play(std::string(kFriends) + "; type friend_code seed0001; press AddFriendBtn; wait 1").status,
            0);
  EXPECT_EQ(text("current_Friend_name"), "Reza");
  EXPECT_EQ(text("current_Friend_Level"), "مرحله ۴۶");
  EXPECT_TRUE(visible("FriendGiftBtn"));
  EXPECT_EQ(text("FriendGiftBtnText"), "۱۰ توپ");
  const int before = balls();

  auto taken =
      play(std::string(kFriends) + "; wait 0.5; press FriendGiftBtn; wait 1; press NewFriendReward_ok");
  ASSERT_EQ(taken.status, 0) << taken.output;
  EXPECT_EQ(balls(), before + 10);
  EXPECT_EQ(prefs()["gift_counter"], 1);
  EXPECT_FALSE(visible("FriendGiftBtn"));

  // The upload carried the received flag: the server's list says so, and the gift stays taken.
  auto again = play(std::string(kFriends) + "; wait 1");
  ASSERT_EQ(again.status, 0);
  EXPECT_FALSE(visible("FriendGiftBtn"));
  // Compared with the count from before the gift, so a second payment in this run would show as 20
  // more.
  EXPECT_EQ(balls(), before + 10);
  auto friends = serverFriends();
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_TRUE(friends[0].giftReceived);
}

TEST_F(SocialRunner, AWrongAndARepeatedInviteCodeShowTheirTwoMessages) {
  ASSERT_EQ(play(std::string(kFriends) + "; type friend_code NOSUCH; press AddFriendBtn; wait 1").status, 0);
  EXPECT_TRUE(visible("friend_invate_faild_panel"));
  EXPECT_EQ(text("InviteFailText"), "متاسفانه کد دعوت وارد شده اشتباه است");
  // The first entry adds the friend and the second, in the same run, meets it as a repeat; the
  // report shows the panel as the second left it.
  ASSERT_EQ(play(std::string(kFriends) +
                 "; type friend_code SEED0002; press AddFriendBtn; wait 1; type friend_code SEED0002; "
                 "press AddFriendBtn; wait 1")
                .status,
            0);
  EXPECT_TRUE(visible("friend_invate_faild_panel"));
  EXPECT_EQ(text("InviteFailText"), "کد دعوت وارد شده تکراری است ");
}

TEST_F(SocialRunner, AGiftCodePaysOnceAndASecondRedemptionIsRefused) {
  ASSERT_EQ(play(std::string(kMenu) + "; type GiftCodeBox WELCOME; press GiftCodeBtn; wait 1").status, 0);
  EXPECT_TRUE(visible("Rewardcodesuccessful"));
  // A fresh install has 20 balls, so the code paid 20; the refused second try below must leave the
  // 40 as it is.
  EXPECT_EQ(balls(), 40);
  EXPECT_EQ(prefs()["SpecialBallNum"], 3) << "the tricks go to the special-ball uses";
  ASSERT_EQ(play(std::string(kMenu) + "; type GiftCodeBox WELCOME; press GiftCodeBtn; wait 1").status, 0);
  EXPECT_TRUE(visible("RewardcodeFail"));
  EXPECT_FALSE(visible("Rewardcodesuccessful"));
  EXPECT_EQ(balls(), 40);
}

TEST_F(SocialRunner, TheGiftCodeAnswerOpensOverTheMenuAndItsOkOrOneBackPressClosesItAlone) {
  // The answer opens after the menu, so it lies on top: readable, and its Ok takes the tap.
  auto paid =
      play(std::string(kMenu) +
           "; type GiftCodeBox WELCOME; press GiftCodeBtn; wait 1; press RewardcodesuccessfulOk; wait 0.5");
  ASSERT_EQ(paid.status, 0) << paid.output;
  EXPECT_FALSE(visible("Rewardcodesuccessful"));
  EXPECT_TRUE(visible("MainMenuPanel")) << "the Ok closes the answer, not the menu under it";
  EXPECT_EQ(balls(), 40);
  // The refusal the same way, closed by the Back key: the menu and its play button stay.
  auto refused = play(std::string(kMenu) +
                      "; type GiftCodeBox WELCOME; press GiftCodeBtn; wait 1; back; wait 0.5; press PlayBtn");
  ASSERT_EQ(refused.status, 0) << refused.output;
  EXPECT_FALSE(visible("RewardcodeFail"));
  EXPECT_FALSE(visible("MainMenuPanel"));
}

TEST_F(SocialRunner, TheNewsShowsOncePerNewId) {
  // The news is asked for once a level was passed.
  ASSERT_EQ(play("wait 1", "--autoplay --seconds 40").status, 0);
  // Without a passed level no news would be asked for, and the later checks would say nothing
  // about it.
  ASSERT_GT(prefs().value("BestLevel", 0), 0);
  ASSERT_EQ(play("wait 4").status, 0);
  EXPECT_TRUE(visible("newspanel"));
  EXPECT_FALSE(text("NewsTitle").empty());
  ASSERT_EQ(play("wait 4").status, 0);
  EXPECT_FALSE(visible("newspanel")) << "the same id shows once";
}

TEST_F(SocialRunner, TheFreeBallClocksFollowTheServerAndAClockSetOffCannotShortenThem) {
  ASSERT_EQ(play("wait 2").status, 0);
  // The last voice reward 21 h 20 min ago: 1 h 40 min to go, shown as 2 whole hours and 40 minutes.
  std::int64_t now = std::time(nullptr);
  std::string last =
      vandrel::base::formatDateTime(*vandrel::base::localFromUnix(now - (21 * 3600 + 20 * 60)));
  setStored("LastRewardTime", last);
  ASSERT_EQ(play(std::string(kMenu) + "; press FreeBallBtn; wait 1").status, 0);
  ASSERT_TRUE(visible("FreeBallPanel"));
  EXPECT_TRUE(visible("OffMode"));
  EXPECT_EQ(text("Thour"), "۲");
  EXPECT_TRUE(text("Tmin") == "۳۹" || text("Tmin") == "۴۰") << text("Tmin");

  // A device clock five hours ahead would have opened the voice mode: the panel closes instead.
  std::time_t ahead = static_cast<std::time_t>(now + 5 * 3600);
  char at[32];
  std::strftime(at, sizeof at, "%Y-%m-%d %H:%M:%S", std::localtime(&ahead));
  ASSERT_EQ(
      play(std::string(kMenu) + "; press FreeBallBtn; wait 1", std::string("--now \"") + at + "\"").status,
      0);
  EXPECT_FALSE(visible("FreeBallPanel"));
  EXPECT_FALSE(visible("Onmode"));
}

TEST_F(SocialRunner, QuickTapsOnASocialRewardPayOnce) {
  ASSERT_EQ(play("wait 2").status, 0);
  const int before = balls();
  // No wait stands between the two claim presses, so the second comes right behind the first;
  // paying twice would give 10 balls instead of 5.
  ASSERT_EQ(play(std::string(kMenu) +
                 "; press FreeBallBtn; wait 0.5; press NotClaimedInstagram; press ClaimedInstagram; "
                 "press ClaimedInstagram; wait 1")
                .status,
            0);
  EXPECT_EQ(balls(), before + 5);
  EXPECT_EQ(prefs()["InstaClaim"], 1);
  EXPECT_TRUE(visible("ClaimedInstagram"));
}

TEST_F(SocialRunner, NoHomeOrOfferButtonIsDeadAndTheHomePageShowsTheBalls) {
  ASSERT_EQ(play("wait 2").status, 0);
  ASSERT_EQ(
      play(std::string(kMenu) +
           "; press FreeBallBtn; wait 1; press ChaceWheelOn; wait 0.3; press ChanceWheelCloseBtn; wait 0.3")
          .status,
      0);
  EXPECT_FALSE(visible("chanceWheelPanel"));
  EXPECT_TRUE(visible("FreeBallPanel")) << "the close button leaves the offers open";

  ASSERT_EQ(play(std::string(kMenu) + "; press FreeBallBtn; wait 1; press Onmode; wait 0.5").status, 0);
  EXPECT_EQ(report()["scene"]["name"], "VoiceMode");

  // No chest panel in the game yet: its button does not show on the home page.
  ASSERT_EQ(play(kMenu).status, 0);
  EXPECT_TRUE(visible("MainMenuDefault"));
  EXPECT_FALSE(visible("chestBtn"));
  // The HUD's counter lies under the player card: the home page shows the same count itself.
  EXPECT_TRUE(visible("HomeBallCount"));
  EXPECT_EQ(text("HomeBallCount"), text("BallsCounter"));
  EXPECT_EQ(text("HomeBallCount"), vandrel::base::persianDigits(std::to_string(balls() - 1)));
}

TEST_F(SocialRunner, APersianNameIsTypedAcceptedAndStored) {
  ASSERT_EQ(play("wait 2").status, 0);
  // Latin letters beside Persian ones and a Persian digit; a sign the server would refuse is
  // dropped as it is typed, and the hint gives way to the text.
  ASSERT_EQ(
      play(std::string(kMenu) +
           "; press ProfileBtn; wait 1; press edite_name; wait 0.2; type insert_name علی Ali ۷!; wait 0.2")
          .status,
      0);
  EXPECT_FALSE(visible("insert_nameHint"));
  ASSERT_EQ(play(std::string(kMenu) +
                 "; press ProfileBtn; wait 1; press edite_name; wait 0.2; type insert_name علی Ali ۷!; "
                 "press chane_name; wait 2")
                .status,
            0);
  EXPECT_EQ(prefs()["display_name"], "علی Ali ۷");
  EXPECT_EQ(text("NameAnswer"), "نام تازه ثبت شد");
}
