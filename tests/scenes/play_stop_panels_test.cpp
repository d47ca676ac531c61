// The season bar of the out-of-balls panels, static and animated, and the bonus level's two retry
// videos, on the real scenes with fake ad networks.

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/menus/bonus/bonus_canvas_handler.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/play_stops/progress_bar_handler.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Builds a ten-mark season bar by hand inside a loaded season scene and reads back which marks are
// lit and where the icon stands. The two bar tests give it a count of passed maps and then step
// the world. The panel and retry tests use the scenes' own objects instead, calling the handlers
// directly. In the retry videos the test also plays the network, answering the latest request and
// reporting the reward by hand.
struct Bar {
  engine::Object* holder;
  game::ProgressBarHandler* bar;
  std::vector<bool> lit() const {
    std::vector<bool> out;
    for (auto& m : bar->Done) out.push_back(m.get()->activeSelf());
    return out;
  }
  int litCount() const {
    int n = 0;
    for (bool b : lit()) n += b;
    return n;
  }
  // Tells marks apart by position alone, which works because makeBar gives each one its own x. The
  // comparison is exact, so the icon has to take over the mark's coordinates unchanged. mark must
  // be 0 to 9.
  bool iconOn(int mark) const {
    auto* icon = bar->CurrentIcon.get();
    return icon->activeSelf() && icon->get<engine::ui::RectTransform>()->anchoredPosition ==
                                     bar->Done[static_cast<std::size_t>(mark)]
                                         .get()
                                         ->get<engine::ui::RectTransform>()
                                         ->anchoredPosition;
  }
};

// Keeps the holder inactive until the marks, the icon, menu and CurrentMapNumber are in place, so
// the bar never becomes active half filled. With menu true the bar is the static one, with false
// the animated one.
Bar makeBar(engine::World& world, bool menu, int passed) {
  engine::Object& holder = world.create("TestBar");
  holder.setActive(false);
  holder.add<engine::ui::RectTransform>();
  auto& bar = holder.add<game::ProgressBarHandler>();
  for (int m = 0; m < 10; ++m) {
    engine::Object& mark = holder.addChild("Mark" + std::to_string(m));
    mark.add<engine::ui::RectTransform>().anchoredPosition = {-40.0f * m, 0.0f};
    bar.Done.push_back(&mark);
  }
  engine::Object& icon = holder.addChild("Icon");
  icon.add<engine::ui::RectTransform>();
  bar.CurrentIcon = &icon;
  bar.menu = menu;
  bar.CurrentMapNumber = passed;
  holder.setActive(true);
  return {&holder, &bar};
}

}  // namespace

TEST(ProgressBar, TheAnimatedBarLightsOneMarkEveryTenthOfASecondThenHidesItselfAt37Seconds) {
  playtest::PlayWorld w;
  w.loadSeason(1, 0);
  // The frame arithmetic below holds only at scale 1, where sixty frames are one second of game
  // time.
  ASSERT_EQ(w.world().timeScale(), 1.0);
  Bar b = makeBar(w.world(), false, 3);
  auto at = [&](double t) { return t * 60.0; };
  int frame = 0;
  // Takes times counted from the bar's creation, in ascending order: frame carries over between
  // calls, so runTo(0.55) after runTo(0.45) steps from frame 27 to 33. The times used lie halfway
  // between tenths, which leaves room for a frame of rounding either way.
  auto runTo = [&](double t) {
    while (frame < at(t)) {
      w.frames(1);
      ++frame;
    }
  };
  runTo(0.45);
  EXPECT_EQ(b.litCount(), 0);
  EXPECT_FALSE(b.bar->CurrentIcon.get()->activeSelf());
  runTo(0.55);
  EXPECT_EQ(b.lit(),
            (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
  runTo(0.65);
  EXPECT_EQ(b.litCount(), 2);
  runTo(0.75);
  EXPECT_EQ(b.litCount(), 3);
  EXPECT_FALSE(b.bar->CurrentIcon.get()->activeSelf()) << "the marker waits for the last mark";
  runTo(0.85);
  // With three maps passed, marks 0 to 2 are lit and the icon takes index 3, the first unlit mark.
  EXPECT_TRUE(b.iconOn(3));
  runTo(3.65);
  EXPECT_TRUE(b.holder->activeSelf());
  runTo(3.75);
  EXPECT_FALSE(b.holder->activeSelf());
}

TEST(ProgressBar, TheStaticBarShowsThePassedMapsAndTheMarkerAtOnce) {
  playtest::PlayWorld w;
  w.loadSeason(1, 0);
  struct Case {
    int passed;
    int lit;
    int icon;  // -1: none
  };
  // Ten passed maps leave no index for the icon, since Done ends at 9; -1 keeps iconOn from
  // reading past it.
  for (const Case& c : {Case{0, 0, 0}, Case{4, 4, 4}, Case{10, 10, -1}}) {
    Bar b = makeBar(w.world(), true, c.passed);
    EXPECT_EQ(b.litCount(), c.lit) << c.passed;
    if (c.icon < 0)
      EXPECT_FALSE(b.bar->CurrentIcon.get()->activeSelf()) << c.passed;
    else
      EXPECT_TRUE(b.iconOn(c.icon)) << c.passed;
    // Four seconds is beyond the 3.7 at which the animated bar hides itself.
    w.run(4.0);
    EXPECT_TRUE(b.holder->activeSelf()) << "the static bar stays";
    w.world().destroy(*b.holder);
    w.frames(1);
  }
}

TEST(ProgressBar, TheOutOfBallsPanelShowsTheMapsPassed) {
  playtest::PlayWorld w;
  // Balls and best level go in before the scene loads, because the panel is checked right after
  // loading with no frame run.
  w.setBalls(0);
  w.setBestLevel(4);
  w.loadSeason(1, 4);
  auto& menu = *w.world().find("UICanvas")->get<game::MainMenuHandler>();
  ASSERT_TRUE(menu.panel<game::PlayStops>()->zeroBallsShown());
  auto* bar = menu.panel<game::PlayStops>()->ZeroBallsProgress.get()->get<game::ProgressBarHandler>();
  EXPECT_EQ(bar->CurrentMapNumber, 4);
  int lit = 0;
  for (auto& m : bar->Done) lit += m.get()->activeSelf();
  EXPECT_EQ(lit, 4);
}

TEST(BonusRetries, DecliningTheSecondTryEndsTheLevelWithTheRatingPrompt) {
  playtest::PlayWorld w;
  w.loadScene("Bonus");
  engine::Object& canvas = *w.world().find("UICanvas");
  auto& handler = *canvas.findChild("BonusTries")->get<game::BonusCanvasHandler>();
  w.frames(1);
  handler.AfterFirstTry();
  EXPECT_TRUE(handler.secondTryPanel.get()->activeSelf());
  handler.NoMoreTries();
  EXPECT_FALSE(handler.secondTryPanel.get()->activeSelf());
  auto* ball = w.world().find("Soccer Ball")->get<game::FootBallHandler>();
  EXPECT_TRUE(ball->RatePanel.get()->activeSelf()) << "\"RatePanel\" 0: the level ends with the prompt";
}

TEST(BonusRetries, EachRetryVideoLetsThePlayerKickAgain) {
  playtest::PlayWorld w;
  w.loadScene("Bonus");
  engine::Object& canvas = *w.world().find("UICanvas");
  auto& menu = *canvas.get<game::MainMenuHandler>();
  engine::Object* tries = canvas.findChild("BonusTries");
  ASSERT_TRUE(tries);
  auto& handler = *tries->get<game::BonusCanvasHandler>();
  w.frames(1);
  ASSERT_EQ(game::BonusCanvasHandler::instance.get(), &handler);
  EXPECT_TRUE(handler.firstTryPanel.get()->activeSelf());
  EXPECT_FALSE(handler.secondTryPanel.get()->activeSelf());

  auto& ads = static_cast<platform::FakeAdNetworks&>(*w.services().ads);
  struct Step {
    // A member pointer lets one loop drive both requests, each paired with the settings key of the
    // zone it must ask for.
    void (game::BonusCanvasHandler::*request)();
    const char* zone;
  };
  for (const Step& s : {Step{&game::BonusCanvasHandler::FirstVideoReq, "ads.first.zone.firstTry"},
                        Step{&game::BonusCanvasHandler::SecendVideoReq, "ads.first.zone.Bonus"}}) {
    handler.AfterFirstTry();
    // Switched off by hand so that finding it active later proves the reward turned it on.
    menu.shootTouchObject()->setActive(false);
    (handler.*s.request)();
    ASSERT_FALSE(ads.requests.empty());
    // Requests pile up over both rounds, so the last one belongs to this step.
    EXPECT_EQ(ads.requests.back().zoneId, w.services().settings->text(s.zone));
    ads.requests.back().answer(std::string("ad"));
    ads.shows.back().callbacks.rewarded();
    EXPECT_TRUE(menu.shootTouchObject()->activeSelf()) << s.zone;
    EXPECT_FALSE(handler.firstTryPanel.get()->activeSelf()) << s.zone;
    EXPECT_FALSE(handler.secondTryPanel.get()->activeSelf()) << s.zone;
  }
}
