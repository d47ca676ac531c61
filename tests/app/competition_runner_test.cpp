// The tournament and the cup against the embedded game server, launch after launch as a player
// meets them: a score on the board and in the own row, a score after the finish refused, the
// prize report after the finish granted once (also when its consume is lost), the doubling video,
// and the cup's phone check with a code read from the server's text-message outbox.

#include <cstdlib>
#include <ctime>
#include <regex>

#include "app/embedded_server.hpp"
#include "app/game_session.hpp"
#include "app/offscreen_frame.hpp"
#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_input.hpp"
#include "game/menus/cup/boniad_cup.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"
#include "game/menus/tournament/leaderboard_row.hpp"
#include "game/menus/tournament/reward_report.hpp"
#include "game/menus/tournament/tournament_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_links.hpp"
#include "server/game_server.hpp"
#include "vandrel_process.hpp"

namespace {

using vandrel::game::net::NetHandler;
using vandrel::server::CompetitionKind;

class CompetitionRunner : public vandrel::test::TempFolderTest {
 protected:
  std::unique_ptr<vandrel::app::GameSession> session;

  // A launch of the game on the test's data folder (the embedded server starts on it too).
  void launch() {
    session.reset();
    ::setenv("VANDREL_SETTING_NET_TOTAL_TIMEOUT", "1", 1);
    vandrel::app::Options options;
    options.headless = true;
    options.dataDir = path("data");
    auto opened = vandrel::app::GameSession::open(options);
    ::unsetenv("VANDREL_SETTING_NET_TOTAL_TIMEOUT");
    ASSERT_TRUE(opened.ok()) << opened.error();
    session = std::move(opened).value();
    session->services().prefs->setInt("Tutorial", 2);
    session->start();
    frames(3);
  }
  void frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session->frame(1.0 / 60);
  }
  vandrel::engine::World& world() { return session->world(); }
  vandrel::platform::PrefsStore& prefs() { return *session->services().prefs; }
  NetHandler& net() { return *world().find("gamemanager/NetHandler")->get<NetHandler>(); }
  vandrel::game::MainMenuHandler& menu() {
    return *world().find("UICanvas")->get<vandrel::game::MainMenuHandler>();
  }
  vandrel::server::Repository& store() { return session->embeddedServer()->running()->store(); }
  std::int64_t competition(CompetitionKind kind) { return store().competitions(kind).front().id; }
  std::int64_t account() { return std::stoll(prefs().getText("id_in_server")); }
  std::optional<vandrel::server::BoardRow> row(CompetitionKind kind) {
    for (const auto& r : store().standings(competition(kind), 100))
      if (r.id == account()) return r;
    return std::nullopt;
  }
  void closeNow(CompetitionKind kind) {
    ASSERT_FALSE(store().closeCompetition(competition(kind), std::time(nullptr)).has_value());
  }
  static std::string text(const vandrel::engine::Handle<vandrel::engine::ui::TextLabel>& l) {
    return l.get() ? l.get()->text : "<none>";
  }
  // Written only when VANDREL_SCREENSHOT_DIR is set, to be looked at.
  void picture(const std::string& name) {
    const char* dir = std::getenv("VANDREL_SCREENSHOT_DIR");
    if (!dir) return;
    auto written = vandrel::app::writeOffscreenScreenshot(world(), std::string(dir) + "/" + name + ".png");
    EXPECT_TRUE(written.ok()) << written.error();
  }
  vandrel::game::UITournamentPanel& openTournament() {
    menu().OpenTournamentPanel();
    frames(1);
    auto* panel = vandrel::game::currentTournamentPanel(world());
    EXPECT_TRUE(panel && panel->object().activeInHierarchy());
    return *panel;
  }
  // The tournament won in first place, then closed: the next launch reports its prize.
  void winTheTournament() {
    launch();
    prefs().setInt("TournamentFirstRun", 1);
    net().SetTournomentScore(6543.25f);  // above every seeded player
    frames(1);
    prefs().setInt("TournamentGiftready", 1);  // as entering the tournament scene does
    closeNow(CompetitionKind::tournament);
    launch();
  }
};

}  // namespace

TEST_F(CompetitionRunner, TheFirstSessionsHomeShowsTheOpenTournament) {
  launch();  // a fresh install: the guest registration, then the competitions' state
  EXPECT_EQ(prefs().getText("tournomentIsopen"), "true");
  frames(0.1);
  vandrel::game::HomePage* home = menu().panel<vandrel::game::HomePage>();
  ASSERT_TRUE(home);
  EXPECT_TRUE(home->TournomentActive.get()->activeSelf());
  EXPECT_FALSE(home->TournomentDeactive.get()->activeSelf());
}

TEST_F(CompetitionRunner, ARecordReachesTheBoardAndTheOwnRowAndAScoreAfterTheFinishChangesNothing) {
  launch();
  prefs().setInt("TournamentFirstRun", 1);
  net().SetTournomentScore(4321.75f);
  frames(1);
  auto mine = row(CompetitionKind::tournament);
  ASSERT_TRUE(mine);
  EXPECT_DOUBLE_EQ(mine->score, 4321.75);

  auto& panel = openTournament();
  EXPECT_EQ(prefs().getText("tournomentIsopen"), "true");
  EXPECT_TRUE(panel.tournomentisopen);
  EXPECT_EQ(prefs().getInt("RecBestScore"), 4321);
  EXPECT_EQ(text(panel.MyRecord), "۴۳۲۱");
  EXPECT_EQ(text(panel.MyRank), vandrel::base::persianDigits(std::to_string(mine->rank)));
  EXPECT_EQ(text(panel.MyName), prefs().getText("display_name"));
  ASSERT_EQ(net().leaderbord.size(), 3u);  // three listed places on the seeded board
  EXPECT_EQ(prefs().getText("RecOneRank"), net().leaderbord[0].displayname);
  EXPECT_EQ(net().prize.size(), 4u);
  EXPECT_EQ(net().prize.back().rank, 4);  // the catch-all line
  EXPECT_NE(text(panel.day), "۰۰");       // a week's tournament is running
  EXPECT_TRUE(panel.OpenCaption.get()->activeInHierarchy());
  EXPECT_TRUE(panel.StartRecordBtn.get()->activeInHierarchy());
  picture("tournament_open");
  // A finish that has passed while the status still says open: the countdown says it is over.
  const std::int64_t finish = std::time(nullptr) - 5;
  panel.FinishUnixTimeStampToDateTime(finish);
  frames(0.1);
  EXPECT_FALSE(panel.OpenCaption.get()->activeInHierarchy());
  EXPECT_TRUE(panel.OpenOver.get()->activeInHierarchy());
  EXPECT_EQ(panel.OpenOver.get()->get<vandrel::engine::ui::TextLabel>()->text, "تمام شد");
  EXPECT_EQ(text(panel.sec), "۰۰") << "the four cells read zero under it";
  panel.FinishUnixTimeStampToDateTime(finish + 7 * 86400);
  panel.SwitchPanel(1);
  panel.SwitchTab(1);
  frames(0.1);
  EXPECT_TRUE(net().Friendleaderbord.empty());
  EXPECT_TRUE(panel.friendlistempty.get()->activeInHierarchy());
  picture("tournament_friends");
  panel.SwitchPanel(0);
  panel.SwitchTab(0);

  closeNow(CompetitionKind::tournament);
  net().SetTournomentScore(9000.0f);
  frames(1);
  EXPECT_DOUBLE_EQ(row(CompetitionKind::tournament)->score, 4321.75);

  net().turnomentstatus();
  net().GetTournomentLeaderbord();
  frames(1);
  EXPECT_EQ(prefs().getText("tournomentIsopen"), "false");
  EXPECT_FALSE(panel.tournomentisopen);
  EXPECT_EQ(text(panel.Sday), "۰۰");  // no next tournament planned
  EXPECT_FALSE(panel.StartCaption.get()->activeInHierarchy());
  EXPECT_TRUE(panel.StartOver.get()->activeInHierarchy()) << "in place of a countdown at zero";
  EXPECT_FALSE(panel.StartRecordBtn.get()->activeInHierarchy()) << "nothing to enter";
  picture("tournament_closed");
}

TEST_F(CompetitionRunner, APrizeIsGrantedOnceAndALostConsumeIsSentAgainAtTheNextStartWithoutPayingTwice) {
  winTheTournament();
  auto* report = vandrel::game::tournamentReport(world());
  ASSERT_TRUE(report && report->object().activeInHierarchy());
  EXPECT_EQ(report->gift_ball, 300);
  EXPECT_EQ(report->gift_taktik, 30);
  EXPECT_EQ(text(report->rank), "۱");
  EXPECT_EQ(prefs().getInt("TournamentBestRank"), 1);
  picture("reward_report");

  const int balls = prefs().getInt("Balls");
  const int tricks = prefs().getInt("SpecialBallNum");
  session->embeddedServer()->running()->stop();  // the consume is lost
  report->eyval();
  report->eyval();  // a second tap pays nothing
  frames(1.5);
  EXPECT_EQ(prefs().getInt("Balls"), balls + 300);
  EXPECT_EQ(prefs().getInt("SpecialBallNum"), tricks + 30);
  EXPECT_EQ(prefs().getInt("TournamentGiftready"), 0);
  EXPECT_EQ(prefs().getText("TourPrizeConsume_pending"), "true");

  launch();  // the server is back; the prize is still unconsumed there
  frames(1);
  EXPECT_EQ(prefs().getText("TourPrizeConsume_pending"), "false");
  EXPECT_FALSE(vandrel::game::tournamentReport(world())->object().activeInHierarchy());
  EXPECT_EQ(prefs().getInt("Balls"), balls + 300);
  EXPECT_FALSE(store().reportPrize(CompetitionKind::tournament, account(), std::time(nullptr), 86400 * 30));
}

TEST_F(CompetitionRunner, ACompletedDoublingVideoPaysTwiceThePrizeOnce) {
  winTheTournament();
  auto* report = vandrel::game::tournamentReport(world());
  ASSERT_TRUE(report && report->object().activeInHierarchy());
  const int balls = prefs().getInt("Balls");
  const int tricks = prefs().getInt("SpecialBallNum");
  menu().TournamentDoubleRewardVideoRequest();
  frames(25);  // the local network's video plays to its end
  EXPECT_EQ(prefs().getInt("Balls"), balls + 600);
  EXPECT_EQ(prefs().getInt("SpecialBallNum"), tricks + 60);
  EXPECT_EQ(prefs().getText("TourPrizeConsume_pending"), "false");
  menu().TournamentVideoDoubleReward();  // a late second completion
  EXPECT_EQ(prefs().getInt("Balls"), balls + 600);

  // The closed tournament's winner sees the champion panel with the first place.
  auto& panel = openTournament();
  frames(1);
  EXPECT_TRUE(panel.ChampionPanel.get()->activeInHierarchy());
  EXPECT_TRUE(panel.Champion1.get()->activeSelf());
  EXPECT_FALSE(panel.Champion2.get()->activeSelf());
  EXPECT_EQ(text(panel.ChmpionPlayerName1), prefs().getText("display_name"));
  picture("tournament_champion");

  // Second place shows its own title: the champion's is for the first alone.
  panel.BackbtnChamiponPanel();
  panel.Champion1.get()->setActive(false);
  panel.ChampionPanels("2");
  frames(0.1);
  std::vector<std::string> titles;
  world().visit([&](vandrel::engine::Object& o) {
    if (o.name() == "ChampionTitle" && o.activeInHierarchy())
      titles.push_back(o.get<vandrel::engine::ui::TextLabel>()->text);
    return true;
  });
  EXPECT_EQ(titles, std::vector<std::string>{"نایب‌قهرمان مسابقه!"});
}

TEST_F(CompetitionRunner, ThePhoneIsVerifiedWithTheTextedCodeAndACupRunLandsOnTheCupBoard) {
  launch();
  launch();  // with a token: the cup's status, button and text are asked at the first frame
  EXPECT_TRUE(net().Cup);
  EXPECT_TRUE(net().Cupbtn);
  menu().OpenCupMenu();
  frames(1);
  auto* cup = vandrel::game::currentCupPanel(world());
  ASSERT_TRUE(cup && cup->Register.get()->activeSelf());
  EXPECT_EQ(text(cup->CupDateText), net().CupDateTimeText);
  // Rank 0 (no cup row yet) has no prize figures.
  EXPECT_EQ(net().Cupme.rank, 0);
  EXPECT_EQ(text(cup->PlayerRecord.get()->Ball), "");
  picture("cup_register");

  cup->OpenPhoneNumber();
  cup->InputFieldPhonenumber.get()->setText("0912345678");  // 10 characters: refused here
  cup->OpenEnterCode();
  frames(1);
  EXPECT_TRUE(cup->PhoneNumber.get()->activeSelf());
  EXPECT_TRUE(store().smsOutbox(10).empty());
  EXPECT_TRUE(cup->WrongNumber.get()->activeInHierarchy()) << "the refusal says why";
  EXPECT_EQ(cup->InputFieldPhonenumber.get()->text(), "۰۹۱۲۳۴۵۶۷۸") << "Latin digits show as Persian";
  picture("cup_phone_refused");
  cup->InputFieldPhonenumber.get()->setText("۰۹۱۲۳۴۵۶۷۸۹");
  picture("cup_phone_number");
  cup->OpenEnterCode();
  frames(1);
  ASSERT_TRUE(cup->EnterCode.get()->activeSelf());
  EXPECT_FALSE(cup->WrongNumber.get()->activeSelf());
  auto outbox = store().smsOutbox(1);
  ASSERT_EQ(outbox.size(), 1u);
  std::smatch code;
  ASSERT_TRUE(std::regex_search(outbox[0].text, code, std::regex("[0-9]{5}")));
  EXPECT_FALSE(cup->ButtonResendcode.get()->interactable);
  cup->OpenEnterCode();  // the same number again: the timer restarts, no second text message
  frames(1);
  EXPECT_EQ(store().smsOutbox(10).size(), 1u);

  cup->InputFieldverification.get()->setText(code.str() == "11111" ? "22222" : "11111");
  cup->SendCode();
  frames(1);
  EXPECT_TRUE(cup->WrongCode.get()->activeSelf());
  picture("cup_wrong_code");
  cup->InputFieldverification.get()->setText(code.str());
  cup->SendCode();
  frames(1);
  EXPECT_TRUE(cup->Enter.get()->activeSelf());
  EXPECT_EQ(prefs().getText("PhoneNumber"), "۰۹۱۲۳۴۵۶۷۸۹");
  picture("cup_enter");

  const int balls = prefs().getInt("Balls");
  cup->StartBtn();
  EXPECT_EQ(prefs().getInt("Balls"), balls - 10);
  EXPECT_EQ(prefs().getInt("OpenLeaderboard"), 1);
  net().SetCupScore(3456.5f);
  frames(1);
  net().CupLeaderboard();
  frames(1);
  EXPECT_EQ(prefs().getInt("CupBestScore"), 3456);
  EXPECT_EQ(net().Cupme.score, "3456");
  menu().OpenCupMenu();
  cup->OpenLeaderBoards();
  frames(1);
  EXPECT_EQ(text(cup->PlayerRecord.get()->Record), "۳۴۵۶");
  EXPECT_FALSE(net().Cupleaderbord.empty());
  picture("cup_leaderboard");
}

TEST_F(CompetitionRunner, TheRecordScenesSendTheirRunsAndShowTheBoardsWithTheOwnRow) {
  launch();
  launch();
  prefs().setInt("TournamentFirstRun", 1);
  world().loadScene("RecordMap01");
  frames(1);
  vandrel::game::submitRecordScore(world(), false, 4567.5f);  // what a run's end hands over
  frames(1);
  ASSERT_TRUE(row(CompetitionKind::tournament));
  EXPECT_DOUBLE_EQ(row(CompetitionKind::tournament)->score, 4567.5);
  world().find("UICanvas")->get<vandrel::game::RecMainMenuHandler>()->OpenLearderbord();
  frames(1);
  auto* board = vandrel::game::currentTournamentPanel(world());
  ASSERT_TRUE(board && board->object().activeInHierarchy());
  EXPECT_EQ(text(board->MyRecord), "۴۵۶۷");
  EXPECT_EQ(net().leaderbord.size(), 3u);
  picture("record_tournament_board");

  // The cup: a verified phone, a run for 10 balls, its score on the cup board.
  net().SetPhoneNumber("9123456789");
  frames(1);
  std::smatch code;
  const std::string sms = store().smsOutbox(1).at(0).text;
  ASSERT_TRUE(std::regex_search(sms, code, std::regex("[0-9]{5}")));
  net().VerifyPhoneNumber(code.str());
  frames(1);
  world().loadScene("RecordCup");
  frames(1);
  auto* cup = vandrel::game::currentCupPanel(world());
  ASSERT_TRUE(cup && cup->object().activeInHierarchy());
  EXPECT_TRUE(cup->EnterCup.get()->activeSelf());
  const int balls = prefs().getInt("Balls");
  cup->StartBtn();
  frames(0.1);
  EXPECT_EQ(prefs().getInt("Balls"), balls - 10);
  EXPECT_EQ(world().find("Soccer Ball")->get<vandrel::game::RecFootballHandler>()->RecBall, 10);
  EXPECT_FALSE(cup->object().activeSelf());
  vandrel::game::submitRecordScore(world(), true, 3456.5f);
  frames(1);
  world().loadScene("RecordCup");  // starting again opens the cup panel on its board
  frames(2);
  cup = vandrel::game::currentCupPanel(world());
  ASSERT_TRUE(cup && cup->LeaderBoards.get()->activeInHierarchy());
  EXPECT_EQ(text(cup->PlayerRecord.get()->Record), "۳۴۵۶");
  EXPECT_EQ(prefs().getInt("CupBestScore"), 3456);
  picture("record_cup_board");
}
