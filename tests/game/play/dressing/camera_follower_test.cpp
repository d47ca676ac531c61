// The ball follower: easing per physics step, the followed axes and the side factor.

#include "game/play/dressing/camera_handler.hpp"
#include "game/play/dressing/camera_shake.hpp"
#include "game/play/main_camera.hpp"
#include "game/play/play_fixture.hpp"

using namespace vandrel;
using game::play::CameraHandler;

namespace {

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

TEST_F(FollowerScene, TakesItsOffsetFromTheBallAtStartAndFollowsExactlyWithoutLerp) {
  EXPECT_EQ(follower.Player.get(), &ball);
  EXPECT_EQ(follower.Offset, glm::vec3(0, -5, 10));
  moveBall({2, 0.5f, 20});
  frames(1);
  EXPECT_EQ(cameraAt(), glm::vec3(2, 5.5f, 10));
}

TEST_F(FollowerScene, WithLerpEachPhysicsStepClosesItsShareOfTheGap) {
  follower.Lerp = true;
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
