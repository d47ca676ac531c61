// The main canvas on the real season scenes: the greeting, the menu's open and close, the Back
// key, the ball counter, the news panel, the connection panel and its messages, the new-item
// notices and the ball-skin chooser.

#include <gtest/gtest.h>

#include "engine/scene3d/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "game/menus/feedback/reward_popup.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/news/news_panel.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Each accessor looks its controller up afresh from the current canvas. Several tests call start()
// once per case, which loads the scene again, so a reference kept from an earlier case would
// belong to the scene that was left.
class MainCanvas : public ::testing::Test {
 protected:
  // Balls and best level are stored before the load, so the scene starts with them. Preferences
  // outlive the load, so what an earlier case wrote is still there unless the test resets it.
  void start(int balls = 12, int best = 0) {
    w.setBalls(balls);
    w.setBestLevel(best);
    w.loadSeason(1, 0);
  }
  game::MainMenuHandler& menu() { return *w.world().find("UICanvas")->get<game::MainMenuHandler>(); }
  // The panel families of the canvas, each with its controller.
  game::Hud& hud() { return *menu().panel<game::Hud>(); }
  game::HomePage& homePage() { return *menu().panel<game::HomePage>(); }
  game::MenuPages& stack() { return *menu().panel<game::MenuPages>(); }
  game::UIBallsPanel& chooser() { return *menu().panel<game::UIBallsPanel>(); }
  game::NewsPanel& news() { return *menu().panel<game::NewsPanel>(); }
  game::ConnectionPanel& connection() { return *menu().panel<game::ConnectionPanel>(); }
  game::PlayStops& stops() { return *menu().panel<game::PlayStops>(); }
  // An empty handle reads as not shown, and so does an active object inside a closed panel,
  // because the whole chain of parents counts.
  static bool shown(const engine::Handle<engine::Object>& o) {
    return o.get() && o.get()->activeInHierarchy();
  }
  // Press and release get a frame each, so the next call is a new press and not the same one held
  // down.
  void back() {
    w.world().input().queueBack(true);
    w.frames(1);
    w.world().input().queueBack(false);
    w.frames(1);
  }
  std::string counter() { return hud().BallsCounter.get()->text; }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(MainCanvas, TheGreetingFreezesPlayUntilThePlayButtonAndOnlyTheFirstSceneGreets) {
  // The greeting needs a start count of 0. The load counts up from there, which is why the reload
  // at the end of this test no longer greets.
  w.prefs().setInt("FirstStart", 0);
  start();
  EXPECT_TRUE(shown(menu().MainMenuPanel));
  EXPECT_EQ(w.world().timeScale(), 0.0);
  EXPECT_FALSE(shown(hud().MenuBtn));
  w.tap();
  w.frames(2);
  EXPECT_LT(glm::length(w.body().velocity()), 0.01f) << "the menu lies over the kick area";

  menu().CloseMainMenuPanel();
  EXPECT_EQ(w.world().timeScale(), 1.0);
  EXPECT_FALSE(shown(menu().MainMenuPanel));
  EXPECT_TRUE(shown(hud().MenuBtn));
  w.run(0.6);  // the first attempt starts once the game runs
  w.tap();
  w.frames(3);
  EXPECT_GT(glm::length(w.body().velocity()), 0.5f);

  w.loadSeason(1, 0);
  EXPECT_FALSE(shown(menu().MainMenuPanel)) << "a second scene of the run plays at once";
  EXPECT_EQ(w.world().timeScale(), 1.0);
}

TEST_F(MainCanvas, TheBackKeyOpensTheMenuOnlyWithABallToPlayAndClosesItFromTheHomePage) {
  struct Case {
    int balls, lostBall;
    bool opens;
  } cases[] = {{2, 0, true}, {2, 1, true}, {1, 1, false}, {0, 0, false}, {1, 0, true}};
  for (const Case& c : cases) {
    start(c.balls);
    // Set after the scene has loaded, because an attempt start clears this flag.
    w.prefs().setInt("LostBall", c.lostBall);
    back();
    EXPECT_EQ(shown(menu().MainMenuPanel), c.opens) << c.balls << " " << c.lostBall;
    if (!c.opens) continue;
    EXPECT_EQ(w.world().timeScale(), 0.0);
    EXPECT_TRUE(w.world().findWithTag("MainCamera")->get<engine::BlurEffect>()->enabled()) << "effects on";
    menu().OpenBallsPanel();
    back();  // the chooser closes itself; the menu stays
    EXPECT_TRUE(shown(menu().MainMenuPanel));
    EXPECT_TRUE(shown(stack().home));
    EXPECT_FALSE(shown(&chooser().object()));
    back();
    EXPECT_FALSE(shown(menu().MainMenuPanel));
    EXPECT_EQ(w.world().timeScale(), 1.0);
  }
}

TEST_F(MainCanvas, ClosingTheMenuWithTheSlowMotionBallActiveResumesAtHalfSpeed) {
  start();
  menu().OpenMainMenuPanelBtn();
  // The ball becomes active while the menu is already open, so the speed has to be picked at
  // closing time from the stored state, not remembered from opening.
  w.prefs().setInt("SpecialBall01", 2);
  menu().CloseMainMenuPanel();
  EXPECT_EQ(w.world().timeScale(), 0.5);
}

TEST_F(MainCanvas, TheCounterLeavesOutTheBallOnTheSpotAndNeverShowsMinusOne) {
  // One ball is on the spot, so 10 shows as 9 and 1 as 0; with none at all, the result of 0 - 1 is
  // held at 0.
  struct Case {
    int balls;
    const char* shown;
  } cases[] = {{0, "۰"}, {1, "۰"}, {10, "۹"}};
  for (const Case& c : cases) {
    start(c.balls);
    EXPECT_EQ(counter(), c.shown) << c.balls;
  }
}

TEST_F(MainCanvas, ANewerNewsIdShowsTheNewsOnceWithTheLinkOnlyWhenThereIsOne) {
  start();
  EXPECT_EQ(w.prefs().getText("LastNewsId"), "0") << "missing ids read 0";
  EXPECT_EQ(w.prefs().getText("NewsId"), "0");
  // The cases build on each other, since the scene is loaded once: the last id seen goes from 0 to
  // 7 to 12. An id equal to the stored one, as in the first case, opens nothing.
  struct Case {
    const char* id;
    const char* link;
    bool opens, linkShown;
  } cases[] = {{"0", "", false, false}, {"7", "", true, false}, {"12", "https://example.org/n", true, true}};
  for (const Case& c : cases) {
    w.prefs().setText("NewsId", c.id);
    w.prefs().setText("newsTitle", "خبر");
    w.prefs().setText("LinkUrl", c.link);
    w.frames(1);
    EXPECT_EQ(shown(&news().object()), c.opens) << c.id;
    EXPECT_EQ(shown(news().LinkBtn), c.linkShown) << c.id;
    EXPECT_EQ(w.prefs().getText("LastNewsId"), c.id);
    if (c.opens) {
      EXPECT_EQ(news().NewsTitle.get()->text, "خبر");
    }
    menu().CloseNewsPanel();
    w.frames(2);
    EXPECT_FALSE(shown(&news().object())) << "shown once";
  }
  w.prefs().deleteKey("NewsId");
  w.frames(1);
  // The mark follows a removed id down from 12 to 0 instead of holding the highest number seen.
  EXPECT_EQ(w.prefs().getText("LastNewsId"), "0");
}

TEST_F(MainCanvas, TheConnectionPanelFollowsReachabilityAndBlocksTheKick) {
  start();
  auto& reach = static_cast<platform::FakeReachability&>(*w.services().reachability);
  reach.set(false);
  // Slightly over two seconds gives the panel time to notice the change; an immediate check could
  // still find the old state.
  w.run(2.05);
  ASSERT_TRUE(shown(connection().NoInternetPanel));
  EXPECT_EQ(menu().messages()->error.get()->text, "لطفا به اینترنت وصل شین ");
  // The canvas's own kick handler is called directly, so the card has to stop the kick by itself
  // and not merely by covering the touch area.
  menu().ShootTapBtn();
  w.frames(2);
  EXPECT_LT(glm::length(w.body().velocity()), 0.01f);
  reach.set(true);
  w.run(2.05);
  EXPECT_FALSE(shown(connection().NoInternetPanel));
}

TEST_F(MainCanvas, TheNoInternetMessageStaysOnBackWhileTheOtherMessagesClose) {
  start(0);  // no ball: the Back key does nothing in play, so only the card decides
  using M = game::panel_manager;
  struct Case {
    void (M::*set)();
    const char* text;
    bool closes;
  } cases[] = {
      {&M::set_error_noinertnet, "لطفا به اینترنت وصل شین ", false},
      {&M::set_error_503, "سرور درحال بروز رساني است لطفا بعدا امتحان کنين ", true},
      {&M::set_connecton_problem, "خطا در برقراری ارتباط", true},
      {&M::set_wrong_inate_code, "متاسفانه کد دعوت وارد شده اشتباه است", true},
      {&M::set_beforUsed_Invatecode, "کد دعوت وارد شده تکراری است ", true},
  };
  for (const Case& c : cases) {
    connection().NoInternetPanel.get()->setActive(true);
    (menu().messages()->*c.set)();
    // The match is exact, and some of these texts end with a space that belongs to them.
    EXPECT_EQ(menu().messages()->error.get()->text, c.text);
    back();
    EXPECT_EQ(shown(connection().NoInternetPanel), !c.closes) << c.text;
  }
  // During play the card with the no-internet message lies on top and keeps the key: the menu
  // does not open behind it (one press goes to the top layer only).
  w.setBalls(5);
  stops().ZeroBallsPanel.get()->setActive(false);  // the balls came from the shop
  menu().showNoInternetMessage();
  // With 5 balls the Back key would open the menu in play, so only the card on top can be what
  // keeps it shut.
  back();
  EXPECT_FALSE(shown(menu().MainMenuPanel));
  EXPECT_TRUE(shown(connection().NoInternetPanel));
  menu().CloseNoInternetPanel();
  EXPECT_FALSE(shown(connection().NoInternetPanel));
}

TEST(PanelManager, WithoutItsTextACardShowsNothingAndKeepsItsBackRule) {
  playtest::PlayWorld w;
  // The card stands alone in a world with no scene loaded and no label attached, so the setter has
  // to cope with an empty text handle.
  auto& card = w.world().create("Card").add<game::panel_manager>();
  card.closeActive = true;
  card.set_error_503();
  EXPECT_TRUE(card.closeActive);
}

TEST_F(MainCanvas, ANewBallLevelRaisesTheNoticesThreeSecondsAfterTheGoal) {
  struct Case {
    int best;
    bool notice;
  } cases[] = {{75, true}, {65, false}};
  for (const Case& c : cases) {
    // Both marks are stored and survive the reload, so they are cleared or the second case would
    // inherit the notice of the first.
    w.prefs().setInt("NewItem", 0);
    w.prefs().setInt("BallNewItem", 0);
    start(12, c.best);
    menu().PlayNewBallCall();
    // Checks at 2.9 s and 3.1 s bracket the three-second delay; another 3.1 s later the animation
    // has gone again.
    w.run(2.9);
    EXPECT_FALSE(shown(hud().NewBallAnim));
    w.run(0.2);
    EXPECT_EQ(shown(hud().NewBallAnim), c.notice) << c.best;
    EXPECT_EQ(shown(hud().MenuBtnNewItem), c.notice);
    EXPECT_EQ(w.prefs().getInt("BallNewItem"), c.notice ? 1 : 0);
    w.run(3.1);
    EXPECT_FALSE(shown(hud().NewBallAnim));
  }
}

TEST_F(MainCanvas, SkinButtonsUnlockAtTheirLevelAndAChosenSkinStartsPlay) {
  // Level 30 lies between the unlock levels 25 and 35, so skin 2 is open and skin 3 locked.
  // start() sets the best level itself to 0, so the buttons must go by this separate value.
  w.prefs().setInt("BestLevelBall", 30);
  start();
  menu().OpenMainMenuPanelBtn();
  menu().OpenBallsPanel();
  engine::Object& panel = chooser().object();
  auto skin = [&](int i) { return panel.findChild("BallsPanelBox/BallSkin" + std::to_string(i)); };
  EXPECT_TRUE(skin(2)->get<engine::ui::Button>()->interactable) << "level 25";
  EXPECT_FALSE(skin(2)->findChild("LockElement")->activeSelf());
  EXPECT_FALSE(skin(3)->get<engine::ui::Button>()->interactable) << "level 35";
  EXPECT_TRUE(skin(3)->findChild("LockElement")->activeSelf());
  EXPECT_EQ(skin(3)->findChild("LockElement/UnlockLevelText")->get<engine::ui::TextLabel>()->text, "۳۵");
  menu().ChangeBall(2);
  EXPECT_EQ(w.prefs().getInt("Ball"), 2);
  EXPECT_FALSE(shown(menu().MainMenuPanel));
  EXPECT_EQ(w.world().timeScale(), 1.0);
}

TEST_F(MainCanvas, TheRewardPopupLeavesAfterOneRealSecondAlsoWhileTheMenuHoldsTime) {
  start(4);
  menu().OpenMainMenuPanelBtn();
  // The five new balls are already stored before the claim; the counter has to read 9 - 1 = 8 once
  // the popup has left.
  w.setBalls(9);
  hud().VideoBallRewardText.get()->text = "5";
  menu().MedalRewardClaimBtn();
  EXPECT_TRUE(shown(hud().VideoBallRewardUi));
  // Game time stands still under the menu, so a delay in game time would never run out here.
  w.run(1.1);
  EXPECT_FALSE(shown(hud().VideoBallRewardUi));
  EXPECT_EQ(counter(), "۸");
}

TEST_F(MainCanvas, AGiftCodeTheServerCannotBeReachedForSaysSoAndLeavesNoLoadingPanel) {
  start();
  dynamic_cast<platform::ScriptedHttpClient&>(w.world().services().server->transport())
      .setScript([](const platform::HttpRequest&) {
        // Status 0 is no HTTP status, so it means that no server answered.
        return platform::HttpResponse{0, {}, "refused"};
      });
  menu().OpenMainMenuPanelBtn();
  homePage().giftcode.get()->setText("GIFT42");
  menu().gift_req();
  EXPECT_EQ(homePage().giftcode.get()->text(), "");
  w.world().services().pump();  // the refusal comes back
  w.frames(1);
  EXPECT_FALSE(shown(connection().VideoLoadingPanel));
  ASSERT_TRUE(shown(connection().NoInternetPanel));
  EXPECT_EQ(menu().messages()->error.get()->text, "خطا در برقراری ارتباط");
  back();
  EXPECT_FALSE(shown(connection().NoInternetPanel)) << "this message closes on Back";
}

TEST_F(MainCanvas, OneBackPressClosesOneLayerOfTheMenuWhateverKindItIs) {
  using M = game::MainMenuHandler;
  struct Case {
    const char* layer;
    void (M::*open)();
    bool waits;  // the panel asks the server as it opens: the loading panel lies over it
  } cases[] = {
      {"BallsPanel", &M::OpenBallsPanel, false},
      {"ExitPanel", &M::ExitBtn, false},
      {"MedalsPanel", &M::OpenMedalsPanel, false},
      {"SettingPanel", &M::OpenSettingPanel, false},
      {"TotalProfilePanel", &M::OpenTotalProfilePanel, true},
  };
  for (const Case& c : cases) {
    start();
    menu().OpenMainMenuPanelBtn();
    (menu().*c.open)();
    engine::Object* layer = menu().MainMenuPanel.get()->findChild(c.layer);
    ASSERT_TRUE(shown(layer)) << c.layer;
    EXPECT_FALSE(shown(stack().home)) << c.layer << " lies over the home page";
    // A panel that waits for the server needs three presses to get back to play: loading panel,
    // profile, menu. The others need two.
    if (c.waits) {
      ASSERT_TRUE(shown(connection().VideoLoadingPanel)) << c.layer;
      back();
      EXPECT_FALSE(shown(connection().VideoLoadingPanel)) << c.layer;
      EXPECT_TRUE(shown(layer)) << c.layer << ": the press went to the loading panel alone";
    }
    back();
    EXPECT_FALSE(shown(layer)) << c.layer;
    EXPECT_TRUE(shown(stack().home)) << c.layer;
    EXPECT_TRUE(shown(menu().MainMenuPanel)) << c.layer << ": the same press leaves the menu";
    back();
    EXPECT_FALSE(shown(menu().MainMenuPanel)) << c.layer;
  }
}

TEST_F(MainCanvas, NoWayToTheBallKicksWhileTheMenuOrTheConnectionCardLiesOverThePitch) {
  struct Case {
    bool menuUp, cardUp, kicks;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    start();
    // The panels are switched on directly instead of through their open methods, so it is their
    // presence that must stop the kick. The first case, with both off, proves that the same call
    // does kick.
    menu().MainMenuPanel.get()->setActive(c.menuUp);
    connection().NoInternetPanel.get()->setActive(c.cardUp);
    w.ball().ShootTap();  // straight to the ball, as the bot and the bench do
    w.frames(2);
    EXPECT_EQ(glm::length(w.body().velocity()) > 0.5f, c.kicks) << c.menuUp << c.cardUp;
  }
}

TEST_F(MainCanvas, RewardsThatArriveTogetherShowOneAtATimeInTheOrderTheyCame) {
  start();
  auto& popup = *menu().panel<game::RewardPopup>();
  popup.show("first");
  popup.show("second");
  w.frames(1);
  EXPECT_TRUE(popup.isOpen());
  EXPECT_EQ(popup.RewardPopupText.get()->text, "first");
  EXPECT_EQ(popup.waiting(), 1u) << "the second waits, never stacked";
  // Back takes away the first reward only, and the waiting one steps up in its place.
  back();
  EXPECT_TRUE(popup.isOpen());
  EXPECT_EQ(popup.RewardPopupText.get()->text, "second");
  popup.RewardPopupOkBtn();
  EXPECT_FALSE(popup.isOpen());
  EXPECT_EQ(popup.waiting(), 0u);
}
