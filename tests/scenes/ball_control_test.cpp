// Taps and kicks on a real season scene: the multi-touch guard, the alternating diagonals, the
// final-kick zone and its side rule, and the end of an attempt by a missed shot or a fall.

#include <gtest/gtest.h>

#include "play_fixture.hpp"

using namespace vandrel;

namespace {

class BallControl : public ::testing::Test {
 protected:
  void SetUp() override { w.loadSeason(1, 0); }
  // The side of the kick the last physics step applied.
  float sideOfLastKick() { return w.body().velocity().x; }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(BallControl, TapsCloserThanTheGuardMakeOneKickAndLaterOnesAlternate) {
  ASSERT_TRUE(w.ball().isReady);
  w.tap();
  w.frames(2);
  EXPECT_LT(sideOfLastKick(), 0.0f) << "the first kick of an attempt goes with a negative side force";
  EXPECT_FALSE(w.ball().isReady);

  w.tap();  // 0.05 s after the first: the guard drops it
  EXPECT_LT(sideOfLastKick(), 0.0f);
  EXPECT_TRUE(w.ball().right) << "still waiting for the other diagonal";

  w.frames(3);  // 0.1 s after the first
  w.tap();
  w.frames(2);
  EXPECT_GT(sideOfLastKick(), 0.0f) << "the second kick takes the opposite diagonal";
  EXPECT_FALSE(w.ball().right);
}

TEST_F(BallControl, AKickMovesTheBallAFewMetresDiagonally) {
  glm::vec3 from = w.ballPosition();
  w.tap();
  w.run(2.0);
  glm::vec3 moved = w.ballPosition() - from;
  EXPECT_GT(moved.z, 2.0f);
  EXPECT_LT(moved.z, 8.0f);
  EXPECT_NEAR(moved.x, -moved.z, 0.5f) << "a diagonal: as far across as forward";
}

TEST_F(BallControl, TheFinalKickPointsToTheMiddleWhateverTheAlternation) {
  struct Case {
    float x;
    bool rightBefore;
    float expectedSign;
  } cases[] = {{-0.3f, false, +1}, {-0.3f, true, +1}, {0.3f, false, -1}, {0.3f, true, -1}};
  for (const Case& c : cases) {
    w.loadSeason(1, 0);
    w.ball().right = c.rightBefore;
    w.placeBall({c.x, 0.3f, 45.0f});
    w.frames(2);
    ASSERT_TRUE(w.ball().lastShoot) << "inside the final-kick zone";
    EXPECT_TRUE(w.world().find("UICanvas/ShootUI")->activeSelf());
    w.tap();
    w.frames(2);
    EXPECT_EQ(sideOfLastKick() > 0.0f ? 1.0f : -1.0f, c.expectedSign) << "x " << c.x;
    EXPECT_EQ(w.prefs().getInt("LostBall"), 1) << "a shot in flight counts as lost until it scores";
  }
  // Exactly in the middle counts as the right half: the kick goes toward -x.
  w.loadSeason(1, 0);
  w.placeBall({0.3f, 0.3f, 45.0f});
  w.frames(2);
  w.ballObject()->transform().setPosition({0.0f, 0.3f, 45.0f});
  w.ball().onUpdate();
  EXPECT_FALSE(w.ball().right);
  w.ballObject()->transform().setPosition({-0.001f, 0.3f, 45.0f});
  w.ball().onUpdate();
  EXPECT_TRUE(w.ball().right);
}

TEST_F(BallControl, AfterTheFinalKickTapsDoNothingUntilTheNextAttempt) {
  w.placeBall({3.0f, 0.3f, 44.0f});
  w.frames(2);
  w.tap();
  w.frames(2);
  for (int i = 0; i < 5; ++i) {
    w.run(0.2);
    glm::vec3 before = w.body().velocity();
    w.tap();
    w.frames(1);
    EXPECT_FALSE(w.body().velocity().x * before.x < 0.0f) << "no kick replaced the shot";
  }
  EXPECT_TRUE(w.ball().endShooting);
}

TEST_F(BallControl, AMissedShotEndsTheAttemptAfterOnePointSixSecondsAndAFallAfterOne) {
  // The zone makes the next kick the final one; taken from 10 m out, it goes wide of the goal.
  w.placeBall({0.5f, 0.3f, 45.0f});
  w.frames(2);
  w.placeBall({0.5f, 0.3f, 38.5f});
  w.frames(2);
  w.tap();
  w.run(1.5);
  EXPECT_FALSE(w.ball().RePosCalled);
  w.run(0.2);
  EXPECT_TRUE(w.ball().RePosCalled);
  EXPECT_NEAR(w.ballPosition().z, 0.0f, 0.01f) << "back at the map's start";
  w.run(0.5);
  EXPECT_TRUE(w.ball().isReady);

  w.placeBall({0.0f, -1.5f, 10.0f});
  w.frames(1);
  EXPECT_TRUE(w.ball().RePosCalled);
  w.run(0.9);
  EXPECT_GT(w.ballPosition().z, 5.0f) << "not yet back";
  w.run(0.2);
  EXPECT_NEAR(w.ballPosition().z, 0.0f, 0.01f);
}

TEST_F(BallControl, TheStoredSkinIsWrappedOnceAndOutOfRangeFallsBackToTheFirst) {
  struct Case {
    int stored;
    int stored_after;
    int shown;
  } cases[] = {{3, 3, 3}, {16, 3, 3}, {13, 13, 13}, {27, 14, 0}, {-2, -2, 0}};
  for (const Case& c : cases) {
    w.prefs().setInt("Ball", c.stored);
    w.ball().ChangeBall();
    EXPECT_EQ(w.prefs().getInt("Ball"), c.stored_after) << c.stored;
    engine::Object* skin = w.ball().CurrentBall.get();
    ASSERT_NE(skin, nullptr) << c.stored;
    EXPECT_EQ(skin->name(), "CurrentBall");
    EXPECT_EQ(skin->parent(), w.ballObject());
    EXPECT_EQ(skin->get<engine::MeshRenderer>()->materialColour(), w.skinColour(c.shown)) << c.stored;
  }
}

TEST_F(BallControl, WhileTheMainMenuShowsTapsDoNothing) {
  engine::Object& menu = w.world().create("MainMenuPanel");
  w.ball().MainMenu = &menu;
  w.tap();
  w.frames(2);
  EXPECT_TRUE(w.ball().isReady);
  EXPECT_NEAR(glm::length(w.body().velocity()), 0.0f, 0.01f);
  menu.setActive(false);
  w.tap();
  w.frames(2);
  EXPECT_FALSE(w.ball().isReady);
}

TEST(MainMenuGreeting, TheMenuGreetsOnlyAtTheFirstPlaySceneAfterTheTutorial) {
  struct Case {
    int firstStart, tutorial;
    bool shown, frozen;  // a new player gets the tutorial instead, which holds the pitch too
  } cases[] = {{0, 1, true, true}, {1, 1, false, false}, {0, 0, false, true}};
  for (const Case& c : cases) {
    playtest::PlayWorld w;
    w.prefs().setInt("FirstStart", c.firstStart);
    w.prefs().setInt("Tutorial", c.tutorial);
    w.world().loadSceneNow(1);
    engine::Object& menu = *w.world().find("UICanvas")->findChild("MainMenuPanel");
    menu.setActive(!c.shown);  // the scene start decides either way
    w.run(0.6);
    EXPECT_EQ(menu.activeSelf(), c.shown) << c.firstStart << " " << c.tutorial;
    EXPECT_EQ(w.prefs().getInt("FirstStart"), c.firstStart + 1);
    EXPECT_EQ(w.world().timeScale(), c.frozen ? 0.0 : 1.0) << "the greeting holds the pitch still";
    w.tap();
    w.frames(2);
    EXPECT_EQ(glm::length(w.body().velocity()) < 0.01f, c.frozen) << "taps kick only while the pitch is free";
  }
}
