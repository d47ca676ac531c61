// The glass box: its draws, shattering, turning solid, and its reset for the next attempt.

#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/opponents/ai_box.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::AiBox;
using game::play::BreakPossibility;

namespace {

class GlassBoxScene : public test::PlayScene {
 protected:
  void SetUp() override {
    world.registerTemplate("Figure", [](engine::Object& root) {
      root.setTag("Defence");
      root.add<engine::Collider>(engine::Collider::box({0.6f, 1.6f, 0.6f}));
    });
    world.registerTemplate("Glass", [](engine::Object&) {});
  }
  // Builds the box in its starting state: the trigger sphere is on and the solid box is off. The
  // trigger has to be added first, because the tests tell the two colliders apart by their index.
  AiBox& makeBox(BreakPossibility p, const glm::vec3& at = {0, 1, 10}) {
    engine::Object& o = make("GlassBox", at, [p](engine::Object& box) {
      box.add<engine::MeshRenderer>();
      box.add<engine::Collider>(engine::Collider::sphere(1.2f, true));
      auto& solid = box.add<engine::Collider>(engine::Collider::box({2, 2, 2}));
      solid.setEnabled(false);
      auto& b = box.add<AiBox>();
      b.breakPossibility = p;
      b.ai = "Figure";
      b.glassParticles = "Glass";
    });
    return *o.get<AiBox>();
  }
  // Index 0 is the trigger and index 1 the solid shape, following the order of the add calls in
  // makeBox.
  std::vector<engine::Collider*> shapes(AiBox& box) { return box.object().getAll<engine::Collider>(); }
  // The ball runs into the box; the attempt ends; the next attempt starts.
  void attempt(AiBox& box) {
    moveBall(box.transform().position());
    frames(2);
    moveBall({0, 0.5f, -50});
    // The flag is held for two frames and then lowered for two, so the box sees both the start and
    // the end of the reset before the next touch.
    controller.RePosCalled = true;
    frames(2);
    controller.RePosCalled = false;
    frames(2);
  }
};

}  // namespace

TEST_F(GlassBoxScene, DrawTablesGiveTheirChances) {
  const std::pair<BreakPossibility, double> cases[] = {{BreakPossibility::Zero, 0.0},
                                                       {BreakPossibility::Low, 1.0 / 6},
                                                       {BreakPossibility::Normal, 1.0 / 3},
                                                       {BreakPossibility::High, 0.75}};
  for (auto [p, chance] : cases) {
    int ones = 0;
    // The chance is the share of "1" entries in the table: three of them in every four entries
    // give 0.75.
    for (const char* n : game::play::drawTable(p)) ones += std::string(n) == "1";
    EXPECT_DOUBLE_EQ(double(ones) / double(game::play::drawTable(p).size()), chance);
  }
  // At scene start, about three of four High boxes draw "1".
  std::vector<AiBox*> boxes;
  // The boxes stand 5 apart, so their trigger spheres of radius 1.2 do not overlap, and all are
  // far from the ball at z -50.
  for (int i = 0; i < 400; ++i) boxes.push_back(&makeBox(BreakPossibility::High, {float(i) * 5, 1, 30}));
  frames(1);
  int shatter = 0;
  for (AiBox* b : boxes) shatter += b->possibility == "1";
  // The draws are random. With 400 boxes the standard deviation is about 0.022, so 0.07 leaves a
  // little over three of them on either side.
  EXPECT_NEAR(shatter / 400.0, 0.75, 0.07);
}

TEST_F(GlassBoxScene, AHighBoxThatJoinedTheCycleShattersInAboutThreeAttemptsOfFour) {
  AiBox* box = nullptr;
  // A box whose first draw is not "1" stays out of the resets, so new ones are made until one
  // joins. At a chance of 3 in 4, twenty misses in a row are practically impossible.
  for (int i = 0; i < 20 && !box; ++i) {
    AiBox& b = makeBox(BreakPossibility::High, {float(i) * 5, 1, 10});
    frames(1);
    if (b.possibility == "1") box = &b;
  }
  ASSERT_NE(box, nullptr);
  int shattered = 0, crashed = 0;
  for (int i = 0; i < 300; ++i) {
    // Read before the ball arrives, so it is the decision that this touch acts on.
    bool willBreak = box->_break;
    moveBall(box->transform().position());
    frames(2);
    if (box->destroyed) {
      ++shattered;
      EXPECT_TRUE(willBreak);
      EXPECT_FALSE(box->object().get<engine::MeshRenderer>()->enabled());
    }
    if (box->collided) {
      ++crashed;
      EXPECT_TRUE(box->object().compareTag("Defence"));
    }
    moveBall({0, 0.5f, -50});
    controller.RePosCalled = true;
    frames(2);
    controller.RePosCalled = false;
    frames(2);
    // Every attempt starts with the box intact: trigger on, solid off, untagged, shown.
    ASSERT_TRUE(shapes(*box)[0]->enabled());
    ASSERT_FALSE(shapes(*box)[1]->enabled());
    ASSERT_TRUE(box->object().compareTag("Untagged"));
    ASSERT_TRUE(box->object().get<engine::MeshRenderer>()->enabled());
  }
  // An attempt that ended in neither result would make the sum fall short of 300.
  EXPECT_EQ(shattered + crashed, 300);
  // The standard deviation for 300 attempts is 0.025, so 0.08 is again a little over three of
  // them.
  EXPECT_NEAR(shattered / 300.0, 0.75, 0.08);
}

TEST_F(GlassBoxScene, AZeroBoxNeverShattersAndTurnsSolidAtTheFirstTouchForGood) {
  AiBox& box = makeBox(BreakPossibility::Zero);
  frames(1);
  ASSERT_NE(box.ai_agent.get(), nullptr);
  EXPECT_FALSE(box.ai_agent.get()->get<engine::Collider>()->enabled());  // the figure is not in the way
  // The figure stands 0.4 below the centre of the box, which is at height 1.
  EXPECT_EQ(box.ai_agent.get()->transform().position(), glm::vec3(0, 0.6f, 10));
  moveBall({0, 1, 10});
  frames(2);
  EXPECT_FALSE(box.destroyed);
  EXPECT_TRUE(box.collided);
  EXPECT_TRUE(box.object().compareTag("Defence"));
  EXPECT_FALSE(shapes(box)[0]->enabled());
  EXPECT_TRUE(shapes(box)[1]->enabled());
  // Its first draw was "0", so it takes no part in the resets: solid for the rest of the scene.
  for (int i = 0; i < 5; ++i) attempt(box);
  EXPECT_TRUE(box.object().compareTag("Defence"));
  EXPECT_TRUE(shapes(box)[1]->enabled());
  EXPECT_FALSE(box.destroyed);
}
