// The ball follower: easing per physics step, the followed axes and the side factor.

#include "game/play/common/camera_shake.hpp"
#include "game/play/dressing/camera_handler.hpp"
#include "game/play/main_camera.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::CameraHandler;

namespace {

// The ball is put at (0, 0.5, 0) before the follower is added and the camera stands at (0, 5.5,
// -10), so the frame run in SetUp fixes the offset at (0, -5, 10), ball minus camera. The places
// expected below follow from it.
class FollowerScene : public test::PlayScene {
 protected:
  CameraHandler& follower = [this]() -> CameraHandler& {
    moveBall({0, 0.5f, 0});
    engine::Object& camera = test::makeMainCamera(world, {0, 5.5f, -10});
    return camera.add<CameraHandler>();
  }();
  glm::vec3 cameraAt() const { return follower.transform().position(); }
  void SetUp() override { frames(1); }
};

}  // namespace

// The camera belongs at the ball less the offset: (2, 0.5, 20) - (0, -5, 10) gives (2, 5.5, 10),
// reached within a single frame.
TEST_F(FollowerScene, TakesItsOffsetFromTheBallAtStartAndFollowsExactlyWithoutLerp) {
  EXPECT_EQ(follower.Player.get(), &ball);
  EXPECT_EQ(follower.Offset, glm::vec3(0, -5, 10));
  moveBall({2, 0.5f, 20});
  frames(1);
  EXPECT_EQ(cameraAt(), glm::vec3(2, 5.5f, 10));
}

TEST_F(FollowerScene, WithLerpEachPhysicsStepClosesItsShareOfTheGap) {
  follower.Lerp = true;
  // The second number is the share of the gap expected to close in one step. A speed of 1.5 counts
  // as 1, so the camera lands on the target instead of passing it. Each round starts where the
  // last one ended: z goes from -10 to -7, then -5.65, then 20.
  for (auto [speed, share] : {std::pair{0.1f, 0.1f}, {0.05f, 0.05f}, {1.5f, 1.0f}, {-1.0f, 0.0f}}) {
    SCOPED_TRACE(speed);
    follower.LerpSpeed = speed;
    glm::vec3 before = cameraAt();
    glm::vec3 target = glm::vec3(0, 0.5f, 30) - follower.Offset;
    moveBall({0, 0.5f, 30});
    frames(1);
    glm::vec3 expected = before + (target - before) * share;
    EXPECT_NEAR(cameraAt().z, expected.z, 1e-4);
    EXPECT_NEAR(cameraAt().y, expected.y, 1e-4);
  }
}

// The side position is 4 x 0.5 = 2 and z is 20 - 10 = 10, while the height stays 5.5 although the
// ball rose to 3.
TEST_F(FollowerScene, XZModeKeepsTheHeightAndScalesTheSidePosition) {
  follower.FollowMode = CameraHandler::EnumAxis::XZPosition;
  follower.Xoffset = 0.5f;
  moveBall({4, 3, 20});
  frames(1);
  EXPECT_EQ(cameraAt(), glm::vec3(2, 5.5f, 10));
  follower.FollowMode = CameraHandler::EnumAxis::ZAxisPosition;
  moveBall({8, 3, 25});
  frames(1);
  EXPECT_EQ(cameraAt(), glm::vec3(2, 5.5f, 15));  // z only, no side factor
}

// Following is switched off so that the shake alone moves the camera and its resting place can
// serve as the reference.
TEST_F(FollowerScene, AShakeMovesTheCameraAndEndsWithoutLeavingAnOffset) {
  follower.FollowPosition = false;
  auto& effect = follower.object().add<game::play::CameraShakeEffect>();
  auto& shake = world.create("Shaker").add<game::play::Shake>();
  glm::vec3 rest = cameraAt();
  shake.ReShake();
  frames(5);
  EXPECT_TRUE(effect.shaking());
  EXPECT_NE(cameraAt(), rest);
  shake.EndShake();
  frames(1);
  EXPECT_FALSE(effect.shaking());
  EXPECT_LT(glm::length(cameraAt() - rest), 1e-4f);
}

TEST_F(FollowerScene, FollowAndLookTurnsTowardTheBallAndClosesOnItsPlaceBehindIt) {
  follower.FollowPosition = false;
  follower.FollowAndLook = true;
  follower.FollowSpeed = 5.0f;  // a tenth of the gap a step
  follower.LookSpeed = 50.0f;   // the whole turn in one step
  moveBall({0, 0.5f, 20});
  frames(1);
  glm::vec3 toBall = glm::normalize(ball.transform().position() - cameraAt());
  EXPECT_GT(glm::dot(follower.transform().forward(), toBall), 0.99f);
  // The point behind the ball: its position less the offset along the ball's own axes.
  glm::vec3 goal = glm::vec3(0, 0.5f, 20) - follower.Offset.z * glm::vec3(0, 0, 1) -
                   follower.Offset.y * glm::vec3(0, 1, 0);
  // The goal is (0, 5.5, 10), 20 units from the start. The first step leaves 18, measured here,
  // and the next must leave 16.2.
  float gap = glm::length(goal - cameraAt());
  frames(1);
  EXPECT_NEAR(glm::length(goal - cameraAt()), gap * 0.9f, 1e-3);
}

TEST_F(FollowerScene, TheDevelopmentCameraOrbitsOnlyWhileItsKeyIsHeld) {
  follower.FollowPosition = false;
  auto& dev = follower.object().add<game::play::CameraHandlerHandler>();
  dev.Player = &ball;
  dev.JustLook = &ball;
  // The radius is taken from the present distance, about 11.18, so the orbit starts without a jump
  // in or out.
  dev.radius = glm::length(ball.transform().position() - cameraAt());
  frames(2);
  glm::vec3 rest = cameraAt();
  EXPECT_GT(glm::dot(follower.transform().forward(), glm::normalize(ball.transform().position() - rest)),
            0.999f);
  dev.orbitKeyHeld = true;
  seconds(1);
  EXPECT_GT(glm::length(cameraAt() - rest), 0.5f);
  EXPECT_NEAR(glm::length(cameraAt() - ball.transform().position()), dev.radius, 0.05f);
  dev.orbitKeyHeld = false;
  glm::vec3 held = cameraAt();
  seconds(0.5);
  EXPECT_EQ(cameraAt(), held);
}

TEST_F(FollowerScene, AShakeWhileFollowingLeavesTheCameraOnItsFollowedPlace) {
  follower.Lerp = true;
  follower.LerpSpeed = 0.1f;
  auto& effect = follower.object().add<game::play::CameraShakeEffect>();
  effect.shakeOnce(0.5f, 30.0f, {0.5f, 0.5f, 0.5f});
  moveBall({1, 0.5f, 10});
  seconds(1);
  EXPECT_FALSE(effect.shaking());
  // The same place as an unshaken follower after the same steps.
  glm::vec3 expected(0, 5.5f, -10);
  glm::vec3 target = glm::vec3(1, 0.5f, 10) - follower.Offset;
  // One second is 50 steps. About 0.5 % of the gap, some 0.05 units, is still open by then, so the
  // steps have to be replayed; comparing with the target itself would miss the tolerance.
  for (int i = 0; i < 50; ++i) expected += (target - expected) * 0.1f;
  EXPECT_LT(glm::length(cameraAt() - expected), 1e-3f);
}
