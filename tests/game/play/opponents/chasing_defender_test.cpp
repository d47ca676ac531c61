// The chasing defender: a fresh one at every attempt start, chasing only while the ball is near.

#include "engine/anim/animator.hpp"
#include "game/play/figures/rig.hpp"
#include "game/play/opponents/ai_handler.hpp"
#include "game/play/opponents/spider.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::AiHandler;
using game::play::Spider;

namespace {

// The two templates carry the tag "Defence" and build their figure below the agent's root. They
// are registered here because makeSpawner passes just a template name, so a name not registered
// first has nothing to spawn.
class DefenderScene : public test::PlayScene {
 protected:
  void SetUp() override {
    world.registerTemplate("Defender", [](engine::Object& root) {
      root.setTag("Defence");
      game::play::buildFigure(root, game::play::Figure::Defender);
      root.add<engine::Collider>(engine::Collider::capsule(0.4f, 1.8f));
    });
    world.registerTemplate("SpiderDefender", [](engine::Object& root) {
      root.setTag("Defence");
      engine::Object& model = game::play::buildFigure(root, game::play::Figure::Spider);
      // Spider goes on the model that buildFigure returns, not on the root; the plain defender has
      // no such component.
      model.add<Spider>();
    });
  }
  // Agent, kind and speed are set inside the builder, so they are in place before the handler
  // wakes up.
  AiHandler& makeSpawner(const char* agent, bool spider) {
    engine::Object& o = make("Spawner", {0, 0, 20}, [&](engine::Object& s) {
      s.add<engine::Collider>(engine::Collider::box({10, 4, 12}, true));
      auto& h = s.add<AiHandler>();
      h.AiAgent = agent;
      h.spider = spider;
      h.Speed = 4.0f;
    });
    return *o.get<AiHandler>();
  }
  // Relies on the figure being the first child of the agent. The pointer belongs to the current
  // agent, so fetch it again after a respawn.
  static engine::Animator* modelAnimator(const AiHandler& h) {
    return h.CurrentAiAgent.get()->child(0)->get<engine::Animator>();
  }
};

}  // namespace

TEST_F(DefenderScene, StandsStillUntilTheBallComesNearThenChasesIt) {
  AiHandler& h = makeSpawner("Defender", false);
  seconds(0.2);
  ASSERT_TRUE(h.CurrentAiAgent);
  EXPECT_EQ(h.generated, 1);
  EXPECT_EQ(h.CurrentAiAgent.get()->parent(), &h.object());
  EXPECT_NEAR(h.CurrentAiAgent.get()->transform().forward().z, -1.0f, 1e-4);  // faces the ball
  EXPECT_FALSE(modelAnimator(h)->enabled());
  moveBall({2, 0.5f, 16});
  frames(2);
  EXPECT_TRUE(h.stay);
  EXPECT_TRUE(modelAnimator(h)->enabled());
  // Measured from after the chase has begun, so half a second at speed 4 gives 2 units, within
  // 0.1.
  glm::vec3 start = h.CurrentAiAgent.get()->transform().position();
  seconds(0.5);
  glm::vec3 now = h.CurrentAiAgent.get()->transform().position();
  EXPECT_NEAR(glm::length(now - start), 4.0f * 0.5f, 0.1f);
  EXPECT_GT(now.x, start.x);
  EXPECT_LT(now.z, start.z);
  // The ball is at height 0.5 and the defender at 0, so an equal y shows that the chase stays
  // level.
  EXPECT_FLOAT_EQ(now.y, start.y);
  // The goal caption stops it.
  controller.captionShowing = true;
  frames(1);
  EXPECT_FALSE(h.stay);
  EXPECT_FALSE(modelAnimator(h)->enabled());
}

TEST_F(DefenderScene, IsRecreatedAtTheSpawnerAtEveryAttemptStart) {
  AiHandler& h = makeSpawner("Defender", false);
  seconds(0.2);
  moveBall({2, 0.5f, 16});
  seconds(0.5);
  for (int attempt = 0; attempt < 3; ++attempt) {
    engine::Handle<engine::Object> old = h.CurrentAiAgent;
    // Proves that the old defender has left the spawn point; otherwise the position check below
    // could pass without a respawn.
    ASSERT_NE(old.get()->transform().position(), glm::vec3(0, 0, 20));
    // The ball leaves first, or the fresh defender would start chasing and no longer stand exactly
    // at the spawner.
    moveBall({0, 0.5f, -50});
    controller.generateAgent = true;
    // The flag stays up for three frames, yet the child count below must still be 1.
    frames(3);
    controller.generateAgent = false;
    frames(1);
    EXPECT_FALSE(old);
    ASSERT_TRUE(h.CurrentAiAgent);
    EXPECT_EQ(h.CurrentAiAgent.get()->transform().position(), glm::vec3(0, 0, 20));
    EXPECT_EQ(h.object().childCount(), 1u);
    EXPECT_FALSE(modelAnimator(h)->enabled());
    moveBall({2, 0.5f, 16});
    seconds(0.5);
  }
}

TEST_F(DefenderScene, ASpiderWalksWhileTheBallIsInItsZoneAndKeepsItsAnimator) {
  AiHandler& h = makeSpawner("SpiderDefender", true);
  seconds(0.2);
  engine::Animator* a = modelAnimator(h);
  EXPECT_TRUE(a->enabled());
  moveBall({2, 0.5f, 16});
  frames(2);
  EXPECT_TRUE(h.spiderActivated);
  EXPECT_TRUE(a->getBool("isWalking"));
  moveBall({0, 0.5f, -50});
  frames(2);
  EXPECT_FALSE(h.spiderActivated);
  EXPECT_FALSE(a->getBool("isWalking"));
  // Here the spider differs from the plain defender, whose animator is switched off when it stops.
  EXPECT_TRUE(a->enabled());
}
