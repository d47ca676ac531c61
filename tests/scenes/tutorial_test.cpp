// The first-play tutorial on the real season scenes: whom it opens for, and that its pages hold the
// ball (a tap under a page neither kicks nor uses up the attempt's first kick).

#include <gtest/gtest.h>

#include "game/menus/main_menu_handler.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Every hop is dereferenced unchecked, so a scene whose UICanvas carries the menu handler has to
// be loaded before this is called.
game::TutorialPages& tutorialOf(playtest::PlayWorld& w) {
  return *w.world().find("UICanvas")->get<game::MainMenuHandler>()->panel<game::TutorialPages>();
}

}  // namespace

TEST(Tutorial, OpensOnlyForANewPlayerOnTheFirstMapOfTheFirstSeason) {
  struct Case {
    const char* what;
    int season, map, best, tutorial;
    bool opens;
  } cases[] = {
      {"a fresh install", 1, 0, 0, 0, true},          {"level 2 reached", 1, 0, 1, 0, true},
      {"level 3 reached", 1, 0, 2, 0, false},         {"finished", 1, 0, 0, 1, false},
      {"left at the bonus level", 1, 0, 0, 2, false}, {"a later map", 1, 1, 0, 0, false},
      {"another season", 2, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one case's prefs out of the next. The prefs go in before
    // loadSeason because the checks follow with no frame run in between. Best level counts from 0:
    // a best of 1 (level 2) still opens the pages, a best of 2 (level 3) does not.
    playtest::PlayWorld w;
    w.prefs().setInt("Tutorial", c.tutorial);
    w.setBestLevel(c.best);
    w.loadSeason(c.season, c.map);
    game::TutorialPages& t = tutorialOf(w);
    EXPECT_EQ(t.shown(), c.opens) << c.what;
    EXPECT_EQ(t.TutorialPanel.front().get()->activeSelf(), c.opens) << c.what;
    // An open page freezes the game; where none opens, the time scale has to stay at 1.
    EXPECT_EQ(w.world().timeScale(), c.opens ? 0.0 : 1.0) << c.what;
  }
}

TEST(Tutorial, StaysAwayWhileTheCupPanelShows) {
  playtest::PlayWorld w;
  w.prefs().setInt("Tutorial", 0);
  w.loadSeason(1, 0);
  game::TutorialPages& t = tutorialOf(w);
  t.TutorialCloseBtn();
  auto& menu = *w.world().find("UICanvas")->get<game::MainMenuHandler>();
  menu.OpenMainMenuPanelBtn();
  menu.OpenCupMenu();
  ASSERT_TRUE(t.openers.get()->CupPanel.get()->activeInHierarchy());
  // Back to 0, the count a new player starts with, so that a tutorial already closed is not what
  // keeps the page away below.
  menu.setTutorialCounter(0);
  menu.TutorialPanelsOpen();
  EXPECT_FALSE(t.shown());
}

TEST(Tutorial, ATapUnderAPageLeavesTheBallReadyAndThePageButtonsLeadOn) {
  playtest::PlayWorld w;
  w.prefs().setInt("Tutorial", 0);
  w.loadSeason(1, 0);
  game::TutorialPages& t = tutorialOf(w);
  ASSERT_TRUE(t.shown());
  // A finger on the pitch below the page, where only the backdrop lies over the kick area.
  const glm::vec2 belowThePage{360.0f, 1150.0f};
  // Down and up are queued on separate frames, so the press is handled before the release arrives.
  w.world().input().queuePointer({0, engine::PointerEvent::Phase::Down, belowThePage});
  w.frames(1);
  w.world().input().queuePointer({0, engine::PointerEvent::Phase::Up, belowThePage});
  w.frames(2);
  EXPECT_TRUE(w.ball().isReady) << "the backdrop keeps the tap off the kick area";
  EXPECT_FALSE(w.ball().right) << "nor does it flip the next kick's side";

  t.TutorialPanelContinueBtn();
  EXPECT_EQ(t.tutorialCounter, 1);
  EXPECT_TRUE(t.TutorialPanel[1].get()->activeSelf());
  EXPECT_EQ(w.world().timeScale(), 0.0);
  t.TutorialCloseBtn();
  EXPECT_FALSE(t.shown());
  EXPECT_EQ(w.world().timeScale(), 1.0);
  // A tap does kick once the page is gone, which shows that the ball stayed ready earlier because
  // of the page.
  w.tap();
  w.frames(2);
  EXPECT_FALSE(w.ball().isReady) << "with the page away the tap kicks";
}
