// The tournament and cup answers against a scripted server: the prize tables and rows they build,
// the "is_open" forms, the own row and its prize, the prize reports and the claims.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/tournament/reward_report.hpp"
#include "game/menus/tournament/tournament_panel.hpp"
#include "game/net/competition_rows.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"

using namespace vandrel;
using game::net::NetHandler;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Both the script and the answer keys rely on the length of this prefix: it is cut off each URL by
// character count, so it has to equal the client's base address, final slash included, or no key
// would match.
constexpr const char* kBase = "https://game.test/api/v1/";

// Builds the listed places and then one closing line whose rank is null. prizesOf(3) gives 100,
// 200 and 300 balls for ranks 1 to 3 and 7 balls for the closing line; prizesOf(0) skips the loop
// and leaves the closing line alone.
nlohmann::json prizesOf(int listed) {
  nlohmann::json p = nlohmann::json::array();
  for (int r = 1; r <= listed; ++r) p.push_back({{"rank", r}, {"balls", 100 * r}, {"tricks", r}});
  p.push_back({{"rank", nullptr}, {"balls", 7}, {"tricks", nullptr}});
  return p;
}

// The score falls as the rank number grows, so rank 3 has score 997. An empty name leaves the
// username, here "u3", as the one usable name, which the fallback tests rely on.
nlohmann::json rowOf(int rank, const std::string& name) {
  return {{"id", 100 + rank},     {"rank", rank},
          {"display_name", name}, {"username", "u" + std::to_string(rank)},
          {"score", 1000 - rank}, {"avatar", "Default"}};
}

// Tests fill the answers map, call a handler method, run frames and then read the stored
// preferences, the panel labels or the reports. The NetHandler, the panel and both reports live in
// one world, so an answer passes through the same objects as in the game.
class CompetitionClientTest : public ::testing::Test {
 protected:
  // Declared first because members are initialised in declaration order and the two references
  // below reach into this world's services.
  engine::World world;
  platform::ScriptedHttpClient& http =
      dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  platform::PrefsStore& prefs = *world.services().prefs;
  // Looked up when a request arrives, so a test may change or erase an entry between two calls. A
  // key without an entry gets status 0, the transport failure.
  std::map<std::string, std::string> answers;
  NetHandler* net = nullptr;
  game::UITournamentPanel* panel = nullptr;
  game::tournamentRewardReport* report = nullptr;
  game::tournamentRewardReport* cupReport = nullptr;

  // The token is stored before the NetHandler exists and the canvas is complete before the first
  // frame, so that frame starts as a known account with its menu objects in place.
  void SetUp() override {
    http.setScript([this](const HttpRequest& r) {
      auto it = answers.find(r.method + " " + r.url.substr(std::string(kBase).size()));
      if (it == answers.end()) return HttpResponse{0, {}, "refused"};
      return HttpResponse{200, it->second, {}};
    });
    prefs.setText("Token", "tok");
    auto& gm = world.create("gamemanager");
    gm.add<game::gamemanager>();
    net = &gm.addChild("NetHandler").add<NetHandler>();
    // A canvas with the panel's own row and the two reports, as the answers find them.
    auto& canvas = world.create("UICanvas");
    auto& tournament = canvas.addChild("TournamentPanel");
    tournament.setActive(false);  // its start is not under test here
    panel = &tournament.add<game::UITournamentPanel>();
    // The five label handles share one type, so the loop takes their addresses and gives each a
    // text label of its own to be filled by the board's answer.
    for (auto* field :
         {&panel->MyRank, &panel->MyName, &panel->MyRecord, &panel->MyBallReward, &panel->MyShegerdReward})
      *field = &tournament.addChild("Text").add<engine::ui::TextLabel>();
    report = &addReport(canvas, "tournamentGiftPanel", false);
    cupReport = &addReport(canvas, "CupRewardReport", true);
    // Runs while the answers map is still empty, so whatever the handler asks for at its start is
    // refused and changes nothing a test has set up.
    frames(1);
  }
  // Builds a report that is hidden until a prize answer opens it, which is what the activeSelf
  // checks look for. The video button starts hidden and eyval_btn starts shown.
  game::tournamentRewardReport& addReport(engine::Object& canvas, const std::string& name, bool cup) {
    auto& o = canvas.addChild(name);
    auto& r = o.add<game::tournamentRewardReport>();
    // Tells the two reports apart: true for the cup's report, false for the tournament's.
    r.boniad = cup;
    r.doubleReward = &o.addChild("doubleReward");
    r.eyval_btn = &o.addChild("eyval_btn");
    r.Rank = &o.addChild("Rank");
    r.doubleReward.get()->setActive(false);
    o.setActive(false);
    return r;
  }
  // Each round ticks the world by a sixtieth of a second and then pumps the services. Call it
  // after a request and before reading what the answer wrote.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0 / 60.0);
      world.services().pump();
    }
  }
  // Sets the answers for the global and the friends' board, asks for the global one and runs it to
  // its end. A null player stands for an account without a row of its own.
  void board(const nlohmann::json& prizes, const nlohmann::json& top, const nlohmann::json& player) {
    // The data member is an array holding a single object. The two timestamps are 604800 seconds
    // apart, exactly seven days.
    nlohmann::json a = {{"code", 200},
                        {"data",
                         {{{"start_timestamp", 1767225600},
                           {"finish_timestamp", 1767830400},
                           {"prizes", prizes},
                           {"top_players", top},
                           {"player", player}}}}};
    answers["GET leaderboard"] = a.dump();
    // The friends' list is itself the first element of data, so an empty board is [[]] and not [].
    answers["GET leaderboard/friends"] = R"({"code": 200, "data": [[]]})";
    net->GetTournomentLeaderbord();
    frames(2);
  }
  static std::string text(const engine::Handle<engine::ui::TextLabel>& l) { return l.get()->text; }
};

}  // namespace

// The null rank of the closing line is replaced by the one after the last listed place: 11 after
// ten places, 1 when none is listed.
TEST(CompetitionRows, TheLastPrizeLineStandsForEveryRankBeyondTheListedOnes) {
  auto eleven = game::net::prizeTable(prizesOf(10));
  ASSERT_TRUE(eleven.ok());
  ASSERT_EQ(eleven.value().size(), 11u);
  EXPECT_EQ(eleven.value()[9].rank, 10);
  EXPECT_EQ(eleven.value()[10].rank, 11);
  EXPECT_EQ(eleven.value()[10].ball, 7);
  EXPECT_EQ(eleven.value()[10].taktik, 0);  // null tricks

  auto one = game::net::prizeTable(prizesOf(0));
  ASSERT_TRUE(one.ok());
  ASSERT_EQ(one.value().size(), 1u);
  EXPECT_EQ(one.value()[0].rank, 1);

  // A table holding a fractional rank and an empty line fails as a whole; the caller gets no
  // partial table.
  EXPECT_FALSE(game::net::prizeTable(nlohmann::json::parse(R"([{"rank": 1.5, "balls": 1}, {}])")).ok());
}

// Guards the border between the listed places and the catch-all: an error of one would give rank 3
// the 7 balls meant for rank 4 and beyond instead of its 300.
TEST(CompetitionRows, AListedPlaceGetsItsOwnPrizeAndOnlyLaterPlacesTheCatchAll) {
  auto table = game::net::prizeTable(prizesOf(3)).value();  // ranks 1, 2, 3 and the catch-all (4)
  EXPECT_EQ(game::net::prizeOfRank(table, 3).ball, 300);    // the last listed place is not the catch-all
  EXPECT_EQ(game::net::prizeOfRank(table, 1).ball, 100);
  EXPECT_EQ(game::net::prizeOfRank(table, 4).ball, 7);
  EXPECT_EQ(game::net::prizeOfRank(table, 40).ball, 7);
}

// The strings are raw JSON, so the inner quotes decide between number and text. The JSON boolean
// true does not count as open, and the text form is case sensitive.
TEST(CompetitionRows, OpenIsTheNumberOneOrTheTextsOneAndTrue) {
  for (const char* open : {"1", R"("1")", R"("true")"})
    EXPECT_TRUE(game::net::readsOpen(nlohmann::json::parse(open))) << open;
  for (const char* closed : {"true", "0", R"("True")", "null", R"("yes")"})
    EXPECT_FALSE(game::net::readsOpen(nlohmann::json::parse(closed))) << closed;
}

// The second argument, 4, is the rank used when the row has none. The id and the score are kept as
// texts, so their null becomes "0" and not an empty string.
TEST(CompetitionRows, NullMembersTakeTheirDefaultsAndAnEmptyDisplayNameTheUserName) {
  auto row = game::net::boardRow(
      nlohmann::json::parse(R"({"id": null, "rank": null, "display_name": "", "username": "pat",
                                "score": null, "avatar": null})"),
      4);
  ASSERT_TRUE(row.ok());
  EXPECT_EQ(row.value().id, "0");
  EXPECT_EQ(row.value().rank, 4);
  EXPECT_EQ(row.value().displayname, "pat");
  EXPECT_EQ(row.value().score, "0");
  EXPECT_EQ(row.value().Avatar, "Default");
}

// Ten listed prizes plus the catch-all make eleven lines, and the board stops at ten rows although
// twelve players are sent.
TEST_F(CompetitionClientTest, TheBoardShowsAtMostTheListedPlacesAndNamesTheFirstThree) {
  nlohmann::json top = nlohmann::json::array();
  for (int r = 1; r <= 12; ++r) top.push_back(rowOf(r, "p" + std::to_string(r)));
  // The player's own row has rank 3, hence the 300 balls in Persian digits and the best score of
  // 1000 - 3 = 997.
  board(prizesOf(10), top, rowOf(3, ""));
  ASSERT_EQ(net->leaderbord.size(), 10u);
  EXPECT_EQ(net->leaderbord[9].ball, 1000);  // by position
  EXPECT_EQ(prefs.getText("RecThreeRank"), "p3");
  EXPECT_EQ(prefs.getText("finish_timestamp"), "1767830400");
  EXPECT_EQ(text(panel->MyName), "u3");  // empty display name: the user name
  EXPECT_EQ(text(panel->MyBallReward), "۳۰۰");
  EXPECT_EQ(prefs.getInt("RecBestScore"), 997);

  // With two players there is no third name, so the "p3" stored by the first board has to be
  // cleared. The null player likewise resets the labels and the best score to zero.
  board(prizesOf(10), nlohmann::json::array({rowOf(1, "a"), rowOf(2, "b")}), nullptr);
  EXPECT_EQ(net->leaderbord.size(), 2u);
  EXPECT_EQ(prefs.getText("RecThreeRank"), "");
  EXPECT_EQ(text(panel->MyRank), "۰");
  EXPECT_EQ(text(panel->MyRecord), "۰");
  EXPECT_EQ(prefs.getInt("RecBestScore"), 0);

  board(prizesOf(0), nlohmann::json::array({rowOf(1, "a")}), nullptr);
  EXPECT_TRUE(net->leaderbord.empty());  // one prize line: no rows
}

// The board call comes first because it brings the prize table the friends' rows are paid from.
// Ranks 2 and 9 give 200 and 7 balls; paying by position in the list would give 100 and 200.
TEST_F(CompetitionClientTest, AFriendsRowGetsThePrizeOfItsGlobalRank) {
  board(prizesOf(3), nlohmann::json::array(), nullptr);
  // Has to follow board(), which overwrites this entry with an empty list.
  answers["GET leaderboard/friends"] =
      nlohmann::json{{"code", 200}, {"data", {{rowOf(2, "f"), rowOf(9, "g")}}}}.dump();
  net->GetTournomentFriendLeaderbord();
  frames(2);
  ASSERT_EQ(net->Friendleaderbord.size(), 2u);
  EXPECT_EQ(net->Friendleaderbord[0].ball, 200);
  EXPECT_EQ(net->Friendleaderbord[1].ball, 7);
}

TEST_F(CompetitionClientTest, ThePrizeReportLowersTheBestRankAndAnUnplacedOneOffersOnlyTheVideo) {
  // The rank is pasted into the answer as raw JSON, so "X" carries its own quotes. A stored 0
  // means no best rank yet: 4 replaces it, while 7 does not replace a stored 5.
  const struct {
    const char* rank;
    int stored;
    int after;
    bool unplaced;
  } cases[] = {{R"("X")", 5, 5, true}, {"3", 5, 3, false}, {"7", 5, 5, false}, {"4", 0, 4, false}};
  for (const auto& c : cases) {
    prefs.setInt("TournamentBestRank", c.stored);
    // The same report serves each case, so it is closed and its buttons are put back first;
    // otherwise the checks would read the state left by the case before.
    report->object().setActive(false);
    report->eyval_btn.get()->setActive(true);
    report->doubleReward.get()->setActive(false);
    answers["GET leaderboard/prize"] = std::string(R"({"code": 200, "data": [{"prize": {"rank": )") + c.rank +
                                       R"(, "balls": 5, "tricks": 2}}]})";
    net->TurnomentGiftStatus();
    frames(2);
    EXPECT_TRUE(report->object().activeSelf()) << c.rank;
    EXPECT_EQ(report->gift_ball, 5);
    EXPECT_EQ(prefs.getInt("TournamentBestRank"), c.after) << c.rank;
    EXPECT_EQ(report->doubleReward.get()->activeSelf(), c.unplaced) << c.rank;
    EXPECT_EQ(report->eyval_btn.get()->activeSelf(), !c.unplaced) << c.rank;
  }
}

TEST_F(CompetitionClientTest, ClaimingTheCupPrizeLeavesTheTournamentsFlagAndEachClaimPaysOnce) {
  // Raised beforehand so that a cup claim clearing the tournament's flag by mistake would show.
  prefs.setInt("TournamentGiftready", 1);
  answers["GET leaderboard/scope/prize"] =
      R"({"code": 200, "data": [{"prize": {"rank": 2, "balls": 50, "tricks": 4}}]})";
  answers["POST leaderboard/scope/prize/consume"] = R"({"code": 200, "data": []})";
  net->CupPrize();
  frames(2);
  ASSERT_TRUE(cupReport->object().activeSelf());
  const int balls = prefs.getInt("Balls");
  // Both calls come before any frame, so the second arrives while the consume request is still
  // unanswered. The balls still rise by 50 and not by 100.
  cupReport->eyval();
  cupReport->eyval();
  frames(2);
  EXPECT_EQ(prefs.getInt("Balls"), balls + 50);
  EXPECT_EQ(prefs.getInt("SpecialBallNum"), 4);
  EXPECT_EQ(prefs.getInt("TournamentGiftready"), 1);
  EXPECT_EQ(prefs.getText("CupPrizeConsume_pending"), "false");

  // A consume that is not confirmed stays pending, and the same prize is not shown again.
  answers.erase("POST leaderboard/scope/prize/consume");
  net->CupPrize();
  frames(2);
  cupReport->eyval();
  frames(2);
  EXPECT_EQ(prefs.getText("CupPrizeConsume_pending"), "true");
  // The server still offers the prize because its consume was not confirmed. Opening the report
  // again would let the player collect the same 50 balls twice.
  net->CupPrize();
  frames(2);
  EXPECT_FALSE(cupReport->object().activeSelf());
  answers["POST leaderboard/scope/prize/consume"] = R"({"code": 200, "data": []})";
  prefs.setText("gust_faild", "false");  // the account is registered
  // The retry confirms the pending consume without paying again: the total stays at two claims of
  // 50, which is 100 above the start.
  net->CheckDataFaild();
  frames(2);
  EXPECT_EQ(prefs.getText("CupPrizeConsume_pending"), "false");
  EXPECT_EQ(prefs.getInt("Balls"), balls + 100);
}
