// The voice scene: each loudness band's kick breaks its own window, which pays once; the try
// ends after a window, or once a kick that missed has come to rest; leaving goes to the season
// kept in "Season", or to the start-up scene when that is out of range.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/animator.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/modes/voice/voice_move.hpp"
#include "game/modes/voice/window_trigger.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

class VoiceMode : public ::testing::Test {
 protected:
  void SetUp() override {
    w.setBalls(10);
    w.loadScene("VoiceMode");
  }
  game::VoiceMove& move() { return *w.world().find("ball")->get<game::VoiceMove>(); }
  game::WIndowTrigger* window(const std::string& name) {
    engine::Object* o = w.world().find("VoicePitch/Building/" + name);
    return o ? o->get<game::WIndowTrigger>() : nullptr;
  }
  int designEvents(const std::string& id) {
    int n = 0;
    for (const auto& e : w.services().analyticsJournal->events()) n += e.kind == "design" && e.id == id;
    return n;
  }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(VoiceMode, EachBandsKickBreaksItsWindowAndItPaysOnce) {
  struct Case {
    int band;
    const char* window;
    int reward;
  };
  for (Case c : {Case{0, "WindowLow", 2}, {1, "WindowMiddle", 5}, {2, "WindowHigh", 10}}) {
    SCOPED_TRACE(c.window);
    w.setBalls(10);
    w.prefs().setInt("TryCount", 0);
    w.loadScene("VoiceMode");
    // Broken windows go inactive a second later: held from before the kick.
    std::map<std::string, engine::Handle<game::WIndowTrigger>> windows;
    for (const char* name : {"WindowLow", "WindowMiddle", "WindowHigh"}) windows[name] = window(name);
    move().ShootBTN(c.band);
    engine::Object* model = move().Character.get()->child(0);
    EXPECT_TRUE(model->get<engine::Animator>()->enabled()) << "the footballer kicks as the ball waits";
    w.run(1.3);
    EXPECT_FALSE(move().kicked()) << "the kick waits 1.4 s";
    w.run(3.0);
    for (auto& [name, trigger] : windows) {
      ASSERT_NE(trigger.get(), nullptr);
      EXPECT_EQ(trigger.get()->broken(), name == c.window) << name;
    }
    EXPECT_EQ(w.balls(), 10 + c.reward);
    EXPECT_TRUE(w.tagsMatch());
    EXPECT_FALSE(w.prefs().getText("LastRewardTime").empty());
  }
  EXPECT_EQ(designEvents("MRShout"), 3);
}

TEST_F(VoiceMode, AWindowPaysOnceEvenWhenTheBallComesBack) {
  game::WIndowTrigger& five = *window("WindowMiddle");
  engine::Object& ball = *w.world().find("ball");
  five.onTriggerEnter(ball);
  ball.setTag("VolumeBall");  // as the reset would
  five.onTriggerEnter(ball);
  EXPECT_EQ(w.balls(), 15);
  EXPECT_TRUE(w.tagsMatch());
}

TEST_F(VoiceMode, ABandOutsideTheListDoesNothing) {
  for (int n : {-1, 3, 99}) move().ShootBTN(n);
  w.run(3.0);
  EXPECT_FALSE(move().kicked());
  EXPECT_TRUE(w.prefs().getText("LastRewardTime").empty());
  EXPECT_EQ(designEvents("MRShout"), 0);
}

TEST_F(VoiceMode, AMissedKickEndsTheTryOnceTheBallIsAtRest) {
  // A weak band that lands short of the building.
  engine::Object& endMenu = w.world().create("TestEndMenu");
  endMenu.setActive(false);
  move().EndMenu = &endMenu;
  move().shootLimits.push_back({0.0f, 1.0f, 20.0f, 10.0f});
  move().ShootBTN(3);
  w.run(12.0);
  EXPECT_EQ(w.balls(), 10);
  EXPECT_TRUE(endMenu.activeSelf());
  EXPECT_EQ(w.world().activeSceneName(), "VoiceMode") << "a first try waits at the end menu";

  // The second try goes back to the season at once.
  w.prefs().setInt("TryCount", 1);
  w.prefs().setInt("Season", 2);
  w.loadScene("VoiceMode");
  move().shootLimits.push_back({0.0f, 1.0f, 20.0f, 10.0f});
  move().ShootBTN(3);
  w.run(12.0);
  EXPECT_EQ(w.world().activeSceneName(), "2");
  EXPECT_EQ(w.prefs().getInt("TryCount"), 0);
}

TEST_F(VoiceMode, LeavingGoesToTheStoredSeasonOrToTheStart) {
  struct Case {
    int season;
    const char* scene;
  };
  for (Case c : {Case{3, "3"}, {0, "Startup"}, {999, "Startup"}}) {
    w.loadScene("VoiceMode");
    w.prefs().setInt("Season", c.season);
    w.prefs().setInt("TryCount", 1);
    move().ExitVolumeScene();
    w.frames(2);
    EXPECT_EQ(w.world().activeSceneName(), c.scene) << c.season;
    EXPECT_EQ(w.prefs().getInt("TryCount"), 0);
  }
  // Until the scene has its pause menu, the Back key is the way out.
  w.loadScene("VoiceMode");
  w.prefs().setInt("Season", 2);
  w.world().input().queueBack(true);
  w.frames(3);
  EXPECT_EQ(w.world().activeSceneName(), "2");
}

TEST_F(VoiceMode, TheMrShoutVideoGivesTheSecondTry) {
  move().ShootBTN(1);
  w.run(1.5);
  w.prefs().setInt("TryCount", 1);  // as the first shout of the visit left it
  ASSERT_TRUE(game::grantVideoReward(w.world(), "MrShout"));
  w.run(0.6);
  EXPECT_EQ(w.world().activeSceneName(), "VoiceMode");
  EXPECT_EQ(move().TryCount, 1);
  EXPECT_FALSE(move().kicked()) << "a fresh ball on the spot";
}
