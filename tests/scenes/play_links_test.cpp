// The ball's calls into the running challenge and the server client, through fakes standing where
// those components will live ("gamemanager" and its first child).

#include <gtest/gtest.h>

#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "game/play/dressing/camera_handler.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// Counts the calls to setGameData and sends nothing, so a test can read the number of uploads
// directly.
struct FakeUpload : engine::Component, game::GameDataLink {
  int uploads = 0;
  void setGameData() override { ++uploads; }
};

// Answers the ball's questions from plain fields a test can set, and logs both kinds of check in
// one list, so their order is tested too. It starts as a running challenge with a crash already
// noted.
struct FakeChallenge : engine::Component, game::ChallengeLink {
  bool running = true;
  bool crashed = true;
  int passCount = 0, number = 3;
  std::vector<std::string> calls;
  bool ChallengeStatus() const override { return running; }
  bool Crash() const override { return crashed; }
  void setCrash(bool c) override { crashed = c; }
  int ChallengePassCount() const override { return passCount; }
  int ChallengeNumber() const override { return number; }
  void ChallengeTypeCheck(int type) override { calls.push_back("type" + std::to_string(type)); }
  void CheckLose(int type) override { calls.push_back("lose" + std::to_string(type)); }
};

// The world owns both fakes; the pointers here are plain observers and must not outlive it.
struct Manager {
  explicit Manager(engine::World& world) {
    engine::Object& gm = world.create("gamemanager");
    // Without this a scene load would destroy the object, and the tests load scenes after building
    // the Manager and then read through its pointers.
    world.markPersistent(gm);
    challenge = &gm.add<FakeChallenge>();
    upload = &gm.addChild("NetHandler").add<FakeUpload>();
  }
  FakeChallenge* challenge;
  FakeUpload* upload;
};

}  // namespace

TEST(PlayLinks, ASceneStartUploadsAChangedBestLevelOnlyWithAnAccount) {
  struct Case {
    const char* token;
    int last, best;
    bool testScene;
    int uploads;
  } cases[] = {
      {"tok", 3, 5, false, 1}, {"tok", 5, 5, false, 0},   {"", 3, 5, false, 0},
      {"tok", 3, 5, true, 0},  {"tok", 80, 80, false, 1},  // the last season finished
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps prefs and the upload count from carrying over.
    playtest::PlayWorld w;
    Manager m(w.world());
    w.prefs().setText("Token", c.token);
    w.prefs().setInt("last_bestlevel", c.last);
    w.setBestLevel(c.best);
    // Ten maps to a season, capped at the eighth: best level 5 gives season 1, while 80 would give
    // 9 and is held at 8.
    w.prefs().setInt("Season", c.best / 10 + 1 > 8 ? 8 : c.best / 10 + 1);
    w.world().loadSceneNow(w.prefs().getInt("Season"));
    // The ball exists once the scene is loaded, so the flag goes in here, before the first frames
    // run the scene start.
    w.ball().test = c.testScene;
    w.run(0.6);
    EXPECT_EQ(m.upload->uploads, c.uploads)
        << c.token << " " << c.last << " " << c.best << " " << c.testScene;
  }
}

TEST(PlayLinks, ARunningChallengeCountsGoalsAndLossesAndAFailedOneStopsTheSeasonEnd) {
  playtest::PlayWorld w;
  Manager m(w.world());
  w.setBestLevel(9);
  w.loadSeason(1, 9);
  w.placeBall({0.0f, 0.5f, 49.5f});
  w.frames(2);
  EXPECT_EQ(m.challenge->calls, (std::vector<std::string>{"type4"}))
      << "a goal after a crash counts as type 4 only";
  // The fake began with the crash set, so the ball itself cleared it through setCrash on the goal.
  EXPECT_FALSE(m.challenge->crashed);
  auto& canvas = w.recordCanvas();
  w.run(1.7 + 1.8 + 1.6);  // the goal, the full progress bar, then the season end's chest turn
  EXPECT_EQ(w.prefs().getInt("BallChest"), 1) << "the goal passed the frontier: a ball for the chest";
  EXPECT_EQ(canvas.count("SetChest"), 1);
  EXPECT_EQ(canvas.count("OpenChestPanel"), 1);
  // The recorder answers that a chest panel opened but shows none, so the test has to make this
  // call itself.
  w.ball().NextSeason();  // as the chest panel does once the chest is taken
  w.frames(2);
  EXPECT_EQ(canvas.count("ShowChallengeFailed"), 1);
  EXPECT_EQ(w.world().activeSceneName(), "1") << "the season does not move on during a failed challenge";
  EXPECT_EQ(w.prefs().getInt("Season"), 1);

  // The manager outlives the scene load, and so would the goal's entry in its log.
  m.challenge->calls.clear();
  w.loadSeason(1, 4);
  w.crashIntoBlock();
  EXPECT_EQ(m.challenge->calls, (std::vector<std::string>{"lose4", "lose5"}))
      << "no goal since the last start";
}

TEST(PlayLinks, TheCrashEffectTakesTheColourOfWhatWasHit) {
  playtest::PlayWorld w;
  w.loadSeason(1, 0);
  w.blockFirstKick();
  engine::Object* block = w.world().find("TestDefence");
  // The fixture's block has a collider but no renderer, so it gets a colour here, before the kick
  // reaches it.
  block->add<engine::MeshRenderer>(
      engine::MeshSettings{engine::MeshShape::Box, glm::vec3(1), {0.1f, 0.2f, 0.9f, 1}});
  w.tap();
  // Long enough for the kick to hit, and well short of the reposition that follows a crash after
  // 1.2 s.
  w.run(0.4);
  engine::Object* effect = w.world().find("CrashParticle");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->child(0)->get<engine::ParticleEmitter>()->settings().startColour,
            glm::vec4(0.1f, 0.2f, 0.9f, 1));
}

TEST(PlayLinks, TheCameraFollowsTheBallEasingAsTheAttemptGoes) {
  playtest::PlayWorld w;
  w.loadSeason(2, 4);
  engine::Object* camera = w.world().findWithTag("MainCamera");
  auto* follow = camera->get<game::play::CameraHandler>();
  ASSERT_NE(follow, nullptr);
  EXPECT_TRUE(follow->Lerp) << "on since the attempt start";
  EXPECT_FLOAT_EQ(follow->LerpSpeed, 0.1f);
  EXPECT_NEAR(camera->transform().position().z, w.ballPosition().z - 9.0f, 0.5f) << "behind the ball's map";
  w.placeBall({2.0f, 0.3f, 45.0f});
  w.frames(2);
  w.tap();
  // tap() queues the release after its own frame, so one more tick is needed to deliver it.
  w.frames(1);
  EXPECT_FLOAT_EQ(follow->LerpSpeed, 0.015f) << "the final kick flies off on a slow follow";
  w.run(2.0);
  // Map 4 starts at z = 240, so the camera must pass 260; the ball was kicked from 285.
  EXPECT_GT(camera->transform().position().z, 4 * 60.0f + 20.0f) << "the camera went up the field";
}

TEST(PlayLinks, TheCanvasHearsTheBallOnlyWhileItLivesAndItsSuccessorFromItsStart) {
  playtest::PlayWorld w;
  w.loadSeason(1, 0);
  // This reference stays good because no scene is loaded below: the ball lives on while its canvas
  // is replaced.
  game::BallSignals& signals = w.ball().signals;
  EXPECT_EQ(signals.ballsChanged.slotCount(), 1u) << "the scene's canvas listens";
  auto& canvas = w.recordCanvas();  // the canvas controller dies; a recorder takes its place
  // The recorder has connected by now, so a connection left over from the old canvas would make
  // this 2.
  EXPECT_EQ(signals.ballsChanged.slotCount(), 1u) << "the dead canvas's connection ended with it";
  w.ball().BonusSetBalls();
  EXPECT_EQ(canvas.count("BallsCounterSet"), 1);
}
