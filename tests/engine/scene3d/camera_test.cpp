// The main camera: lookup, matrices, picking rays and its image effects.

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/camera_effects.hpp"

using namespace vandrel;
using engine::Camera;
using engine::Object;
using engine::World;

namespace {
const glm::vec2 kScreen{720.0f, 1280.0f};
}

// A camera without the tag stands in while no tagged one is active: the lookup goes from null to
// the untagged camera, then to the tagged one though it was made later, and back once that object
// is switched off.
TEST(Camera, TheMainCameraIsTheActiveOneTaggedMainCamera) {
  World world;
  EXPECT_EQ(Camera::main(world), nullptr);
  auto& other = world.create("Minimap").add<Camera>();
  EXPECT_EQ(Camera::main(world), &other);
  Object& m = world.create("Main Camera");
  m.setTag(Camera::kMainTag);
  auto& main = m.add<Camera>();
  EXPECT_EQ(Camera::main(world), &main);
  m.setActive(false);
  EXPECT_EQ(Camera::main(world), &other);
}

TEST(Camera, RaysAndScreenPointsAgreeWithTheFieldOfView) {
  World world;
  Object& o = world.create("Main Camera");
  o.transform().setPosition({0, 5, -10});
  auto& camera = o.add<Camera>(engine::CameraSettings{.fieldOfView = 60.0f});

  engine::Ray centre = camera.screenPointToRay(kScreen * 0.5f, kScreen);
  EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5);
  // The ray starts on the near plane, 0.3 in front of the camera, not at the camera itself.
  EXPECT_NEAR(glm::distance(centre.origin, glm::vec3(0, 5, -10 + 0.3f)), 0.0f, 1e-4);

  // The top edge is half the vertical field of view above the axis.
  engine::Ray top = camera.screenPointToRay({360.0f, 0.0f}, kScreen);
  EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3);

  // +x shows on the right, +y at the top, and a point maps back to where its ray came from.
  auto right = camera.worldToScreenPoint({1, 5, 0}, kScreen);
  ASSERT_TRUE(right);
  EXPECT_GT(right->x, 360.0f);
  // The third value is the depth along the view in world units: from z -10 to z 0 is 10.
  EXPECT_NEAR(right->z, 10.0f, 1e-4);
  auto above = camera.worldToScreenPoint({0, 6, 0}, kScreen);
  EXPECT_LT(above->y, 640.0f);
  glm::vec2 pixel{100.0f, 900.0f};
  engine::Ray ray = camera.screenPointToRay(pixel, kScreen);
  auto back = camera.worldToScreenPoint(ray.at(25.0f), kScreen);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, pixel.x, 0.01f);
  EXPECT_NEAR(back->y, pixel.y, 0.01f);
  EXPECT_FALSE(camera.worldToScreenPoint({0, 5, -20}, kScreen)) << "behind the camera";

  // Turned to look along +x, the centre ray follows.
  o.transform().setEulerAngles({0, 90, 0});
  EXPECT_NEAR(camera.screenPointToRay(kScreen * 0.5f, kScreen).direction.x, 1.0f, 1e-5);

  camera.setFieldOfView(30.0f);
  engine::Ray narrow = camera.screenPointToRay({360.0f, 0.0f}, kScreen);
  // The camera now looks along +x, so the direction's z is about 0 and atan2(y, z) no longer gives
  // the elevation; the arcsine of y does, for a unit direction.
  EXPECT_NEAR(glm::degrees(std::asin(narrow.direction.y)), 15.0f, 1e-3);
}

TEST(Camera, MenuEffectsBlurAndGreyInRealTimeAndClearAgain) {
  World world;
  Object& o = world.create("Main Camera");
  o.add<Camera>();
  auto& blur = o.add<engine::BlurEffect>();
  auto& grade = o.add<engine::ColourCorrectionEffect>();
  auto& effects = o.add<engine::Animator>(engine::menuCameraEffectsController());
  // On the game's clock the animation would stand still, because the time scale is set to 0 below.
  effects.setClock(engine::AnimatorClock::RealTime);
  effects.setEnabled(false);
  blur.setEnabled(false);
  world.setTimeScale(0.0);  // a menu freezes the game

  auto effectsOn = [&] {
    blur.setEnabled(true);
    effects.setEnabled(true);
  };
  auto effectsOff = [&] {
    // The animator stops first, so that it doesn't write over the values reset after it. The
    // play() at the end asks for the animation again, as the next round expects the same sizes at
    // the same ticks.
    effects.setEnabled(false);
    blur.setBlurSize(0.0f);
    grade.setSaturation(1.0f);
    grade.setEnabled(false);
    blur.setEnabled(false);
    effects.play("CameraImageEffects");
  };

  for (int round = 0; round < 2; ++round) {
    effectsOn();
    // effectsOff() disables the grade and effectsOn() leaves it alone, so the second round has to
    // enable it here.
    grade.setEnabled(true);
    for (int i = 0; i < 15; ++i) world.tick(1.0 / 60);
    // 15 ticks are a quarter of a second; the 45 after them complete one second, by when the blur
    // is at its full 3.
    EXPECT_NEAR(blur.blurSize(), 1.5f, 1e-3) << round;
    for (int i = 0; i < 45; ++i) world.tick(1.0 / 60);
    EXPECT_TRUE(blur.active());
    EXPECT_NEAR(blur.blurSize(), 3.0f, 1e-4);
    EXPECT_LT(grade.saturation(), 0.5f);

    effectsOff();
    for (int i = 0; i < 10; ++i) world.tick(1.0 / 60);
    EXPECT_FALSE(blur.active());
    EXPECT_FALSE(grade.active());
    EXPECT_FLOAT_EQ(grade.saturation(), 1.0f);
    EXPECT_FLOAT_EQ(blur.blurSize(), 0.0f);
  }
}
