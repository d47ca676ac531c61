// The bonus level: glass panels worth balls, two attempts, the rating prompt, and a goal that
// never counts as a level passed.

#include <gtest/gtest.h>

#include "base/numbers.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/play/wheel_glass_manager.hpp"
#include "platform/device_services.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Progress is stored before any scene exists and each test calls enter() itself, so a test can
// change preferences first and the bonus scene starts with them. Best level 10 with season 2 is a
// player who has just finished season 1: levels count ten per season, so season 2 begins at level
// 10.
class BonusLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    w.setBestLevel(10);
    w.prefs().setInt("Season", 2);
    w.setBalls(4);
  }
  void enter() { w.loadScene("Bonus"); }
  // Ends the current attempt by letting the ball fall off the pitch; returns at the next start.
  void fallOff() {
    // Two metres down counts as a fall. The ball goes back about one second later, and the rest of
    // the 1.6 s leaves time for the next attempt to start.
    w.body().setPosition({0.0f, -2.0f, 5.0f});
    w.run(1.6);
  }
  engine::Object* panel(int i) { return w.world().find("BonusPitch/GlassPanel" + std::to_string(i)); }
  bool designEvent(const std::string& id) {
    // Searches the whole journal, so a match may come from any earlier moment of the test.
    for (const auto& e : w.services().analyticsJournal->events())
      if (e.kind == "design" && e.id == id) return true;
    return false;
  }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(BonusLevel, AGlassPanelPaysItsBallsOnceAndShowsThem) {
  enter();
  engine::Object* five = panel(2);
  ASSERT_NE(five, nullptr);
  ASSERT_EQ(five->get<game::WheelGlassManager>()->BallNumber, 5);
  EXPECT_EQ(five->findChild("CanvasPart")->get<engine::WorldText>()->text(), base::persianDigits("5"))
      << "the panel shows what it pays";
  EXPECT_FALSE(five->findChild("Breaks")->activeSelf());
  w.body().setPosition(five->transform().position());
  w.frames(2);
  EXPECT_EQ(w.balls(), 9);
  EXPECT_TRUE(w.tagsMatch());
  EXPECT_TRUE(w.world().find("UICanvas/RewardBallUi"));
  EXPECT_EQ(w.world().find("UICanvas/RewardBallUi/RewardBallNumberText")->get<engine::ui::TextLabel>()->text,
            base::persianDigits("5"));
  EXPECT_TRUE(five->get<game::WheelGlassManager>()->broken());
  EXPECT_TRUE(five->findChild("Breaks")->activeSelf());
  EXPECT_FALSE(five->findChild("CanvasPart")->activeSelf());

  // The ball leaves the panel before it comes back, so the second arrival is a new contact. If it
  // stayed in place, an unchanged count could not show that the broken panel refuses to pay.
  w.body().setPosition({0.0f, 0.3f, 0.0f});
  w.frames(2);
  w.body().setPosition(five->transform().position());
  w.frames(2);
  EXPECT_EQ(w.balls(), 9) << "a broken panel cannot be broken again";
}

TEST_F(BonusLevel, TwoAttemptsThenTheRatingPromptAndNothingIsCharged) {
  enter();
  EXPECT_TRUE(w.ball().isReady);
  EXPECT_EQ(w.ball().BonusCounter, 1);
  fallOff();
  EXPECT_EQ(w.ball().BonusCounter, 2) << "the second try follows";
  EXPECT_FALSE(w.world().find("RatePanel"));
  fallOff();
  EXPECT_TRUE(w.world().find("UICanvas/RatePanel")) << "after the second attempt the rating prompt shows";
  EXPECT_TRUE(designEvent("Bonus-02:No_Video"));
  // Both falls are free here: the four balls from SetUp remain, where a lost attempt at the
  // frontier of a season costs one.
  EXPECT_EQ(w.balls(), 4);
  EXPECT_EQ(w.bestLevel(), 10);
}

TEST_F(BonusLevel, TheRatingPromptIsSkippedOnceRatedOrOnADailyBonus) {
  struct Case {
    // Either flag alone is enough to skip the prompt, so each case sets one and clears the other.
    int ratePanel, bonusDaily;
  } cases[] = {{1, 0}, {0, 1}};
  for (const Case& c : cases) {
    w.prefs().setInt("RatePanel", c.ratePanel);
    w.prefs().setInt("BonusDaily", c.bonusDaily);
    enter();
    fallOff();
    fallOff();
    w.frames(1);
    EXPECT_EQ(w.world().activeSceneName(), "2") << "straight on to the next season";
  }
}

TEST_F(BonusLevel, RatingOpensTheStoreOnceThenGoesOn) {
  auto* device = dynamic_cast<platform::FakeDeviceServices*>(w.services().device.get());
  ASSERT_NE(device, nullptr);
  enter();
  fallOff();
  fallOff();
  w.ball().CommentBtn();
  ASSERT_EQ(device->intents().size(), 1u);
  EXPECT_EQ(device->intents()[0].uri, w.services().settings->text("store.rate_link"));
  EXPECT_EQ(device->intents()[0].package, w.services().settings->text("store.package"));
  w.run(0.35);
  EXPECT_EQ(w.prefs().getInt("RatePanel"), 1);
  EXPECT_EQ(w.world().activeSceneName(), "2");

  // Without the store application the web page opens instead.
  w.prefs().setInt("RatePanel", 0);
  device->setOpenSucceeds(false);
  enter();
  w.ball().CommentBtn();
  // Failed opens are recorded too: the first visit left one intent, the refused store link adds a
  // second, and the web page is the third, at index 2.
  ASSERT_EQ(device->intents().size(), 3u);
  EXPECT_EQ(device->intents()[2].uri, w.services().settings->text("store.web_page"));
}

TEST_F(BonusLevel, TheBackKeyLeavesTheRatingPrompt) {
  enter();
  fallOff();
  fallOff();
  ASSERT_TRUE(w.world().find("UICanvas/RatePanel"));
  w.world().input().queueBack(true);
  w.frames(1);
  w.world().input().queueBack(false);
  w.frames(1);
  EXPECT_EQ(w.world().activeSceneName(), "2");
  // Leaving with Back does not count as rated, so the flag that skips the prompt stays at 0.
  EXPECT_EQ(w.prefs().getInt("RatePanel"), 0);
}

TEST_F(BonusLevel, AGoalInTheBonusLevelNeverRaisesTheBestLevel) {
  enter();
  // The bonus pitch has no goal; one added here must still not count as a level passed.
  engine::Object& goal = w.world().create("TestGoal");
  goal.setTag("Goal");
  goal.transform().setPosition({0.0f, 1.0f, 6.0f});
  goal.add<engine::Collider>(engine::Collider::box({14.0f, 2.0f, 1.0f}, true));
  w.body().setPosition({0.0f, 0.5f, 6.0f});
  w.frames(2);
  // Shows that the ball did meet the goal; without it, an unchanged best level would prove
  // nothing.
  EXPECT_TRUE(w.ball().GoalDone);
  EXPECT_EQ(w.bestLevel(), 10);
  EXPECT_FALSE(w.ball().releaseBonus);
  EXPECT_FALSE(w.ball().SeasonEnd);
  for (const auto& e : w.services().analyticsJournal->events()) EXPECT_NE(e.kind, "progression");
}
