/*
 * Draws small scenes through the real renderer into an offscreen context and judges the frames
 * read back, by statistics over regions of pixels and by counters from the renderer's last frame.
 * The fixture owns a world, a context and a renderer; its frame() ticks the world, renders it and
 * returns the image, so whatever a test changes in the world or queues as input shows from the
 * next call on. The thresholds are loose bounds rather than comparisons with stored images.
 * LightsTest extends the fixture with a camera looking down on a plain ground, so that light can
 * be measured at world positions.
 */
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "base/log.hpp"
#include "engine/gfx/offscreen_context.hpp"
#include "engine/gfx/png.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "pitch_scene.hpp"

namespace vandrel::engine::render {
namespace {

using gfx::Image;
using gfx::Rgba8;

// Frames go where VANDREL_SCREENSHOT_DIR says (to look at them), else to the test's temp folder.
std::string framePath(const std::string& name) {
  const char* dir = std::getenv("VANDREL_SCREENSHOT_DIR");
  // A variable that is set but empty counts as unset, so frames then go to the temp folder as
  // well.
  std::filesystem::path folder = dir && *dir ? dir : ::testing::TempDir();
  return (folder / name).string();
}

// Each test gets its own world, context and renderer. Members are destroyed in reverse order of
// declaration, so the renderer goes first, while the context it was created under still exists;
// keep renderer_ declared after context_.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 720, kHeight = 1280;

  void SetUp() override {
    base::Log::setStderrEnabled(false);
    auto made = gfx::OffscreenContext::create({kWidth, kHeight});
    // GTEST_SKIP returns from this function and the test body does not run, which leaves context_
    // and renderer_ null. TearDown still runs after a skip, so logging to stderr comes back on.
    if (!made.ok()) GTEST_SKIP() << "no surfaceless EGL here (" << made.error() << ")";
    context_ = std::move(made).value();
    auto renderer = Renderer::create();
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    renderer_ = std::move(renderer).value();
    // The input is told the same size as the frame, so pointer positions in the tests are frame
    // pixels.
    world_.input().setScreenSize({kWidth, kHeight});
  }
  void TearDown() override { base::Log::setStderrEnabled(true); }

  // Advances the world by a sixtieth of a second before drawing, so two calls never show the same
  // moment. With a name the image is also written as a PNG; a failed write fails the test but the
  // image is still returned.
  Image frame(const std::string& saveAs = {}) {
    world_.tick(1.0 / 60.0);
    renderer_->render(world_, *context_);
    Image image = context_->readFrame();
    if (!saveAs.empty()) {
      auto written = gfx::writePng(framePath(saveAs), image);
      EXPECT_TRUE(written.ok()) << written.error();
    }
    return image;
  }

  World world_;
  std::unique_ptr<gfx::OffscreenContext> context_;
  std::unique_ptr<Renderer> renderer_;
};

// Looks at every third pixel both ways, 240 x 427 samples for a 720 x 1280 frame, and packs each
// into 24 bits for the set. Alpha is ignored.
std::size_t distinctColours(const Image& image) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) {
      Rgba8 c = image.at(x, y);
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
    }
  return colours.size();
}

// The fraction of pixels in the rectangle that pass the test. x1 and y1 are exclusive and nothing
// is clamped, so the rectangle must lie within the image. An empty rectangle gives 0 instead of
// dividing by zero.
double share(const Image& image, int x0, int y0, int x1, int y1, bool (*test)(Rgba8)) {
  long hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hits += test(image.at(x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

// Green has to lead both other channels by more than 30: (60, 100, 50) passes, while white and
// grey fail because their channels are equal. The sums are done in int, so they cannot wrap at
// 255.
bool isGrass(Rgba8 c) {
  return c.g > c.r + 30 && c.g > c.b + 30;
}
bool isWhite(Rgba8 c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}

// Adds up the green steps between horizontal neighbours on every second row from 400 to 1098. Blur
// flattens these steps, so the sum falls. It grows with the image width, so compare only frames of
// the same size.
double sharpness(const Image& image) {
  double sum = 0;
  for (int y = 400; y < 1100; y += 2)
    for (int x = 1; x < image.width(); x += 2) sum += std::abs(image.at(x, y).g - image.at(x - 1, y).g);
  return sum;
}

// A plain sum over every fourth pixel both ways, not an average, so it too only means something as
// a ratio between frames of equal size.
double brightness(const Image& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) sum += image.at(x, y).r + image.at(x, y).g + image.at(x, y).b;
  return sum;
}

TEST_F(RenderTest, StartOfASeasonIsDrawn) {
  test::buildPitchScene(world_);
  const Image image = frame("season_start.png");
  ASSERT_EQ(image.width(), kWidth);
  EXPECT_GT(distinctColours(image), 200u) << "a blank or flat frame";
  // Grass fills most of the lower half; the sky shows at the top edge behind the stands.
  EXPECT_GT(share(image, 0, 700, kWidth, 1100, isGrass), 0.6);
  // Lines and ball cover few pixels: 0.0005 of 720 x 380 is about 137 of them.
  EXPECT_GT(share(image, 0, 900, kWidth, 1280, isWhite), 0.0005) << "no ball or lines";
  const Rgba8 sky = image.at(kWidth / 2, 120);
  EXPECT_GT(sky.b, sky.r);
  // The HUD label left ink in its bar, and the button is drawn in its colour.
  EXPECT_GT(share(image, 0, 0, kWidth, 110, isWhite), 0.01);
  // This is pixel (220, 1150), left of the button's middle. The held-button test samples the same
  // one.
  const Rgba8 button = image.at(kWidth / 2 - 140, kHeight - 130);
  EXPECT_GT(button.r, 200);
  EXPECT_GT(button.g, 140);
  EXPECT_LT(button.b, 80);
  // Pixel (201, 1051) lies near the button's upper left corner, where a square corner would cover
  // the grass.
  EXPECT_TRUE(isGrass(image.at(201, kHeight - 120 - 109))) << "the button's corner is rounded off";
  EXPECT_GT(renderer_->lastFrame().meshes, 40u);
  EXPECT_GT(renderer_->lastFrame().glyphs, 10u);
}

TEST_F(RenderTest, NoInternetMessageInksItsBox) {
  Object& canvas = world_.create("UICanvas");
  canvas.add<ui::Canvas>();
  Object& panel = world_.create("NoInternetPanel", &canvas);
  panel.add<ui::RectTransform>().place({0.5f, 0.5f}, {620, 360});
  panel.add<ui::Image>().colour = {0.06f, 0.10f, 0.16f, 1};
  Object& error = world_.create("error", &panel);
  error.add<ui::RectTransform>().place({0.5f, 0.5f}, {560, 120}, {0, 40});
  auto& label = error.add<ui::TextLabel>();
  label.text = "لطفا به اینترنت وصل شین ";
  label.fontSize = 40;
  const Image image = frame("no_internet.png");

  // The label's box in screen pixels: 560 x 120 centred 40 units above the middle.
  const int left = (kWidth - 560) / 2, top = kHeight / 2 - 40 - 60;
  // A lower bar than isWhite, so the half-covered edge pixels of thin strokes count as ink too.
  auto ink = [](Rgba8 c) { return c.r > 128 && c.g > 128 && c.b > 128; };
  // The box works out as x from 80 to 640 and y from 540 to 660. The upper bound on its share of
  // ink catches a label drawn as a filled block.
  const double inside = share(image, left, top, left + 560, top + 120, ink);
  EXPECT_GT(inside, 0.03) << "no text in the label's box";
  EXPECT_LT(inside, 0.5);
  // Nothing spills outside the box, and the panel around it keeps its colour.
  EXPECT_EQ(share(image, 0, 0, kWidth, top - 2, ink), 0.0);
  EXPECT_EQ(share(image, 0, top + 122, kWidth, kHeight, ink), 0.0);
  // Pixel (70, 600) is between the panel's left edge at 50 and the label's at 80. The panel colour
  // in bytes is 0.06 * 255 = 15.3, 0.10 * 255 = 25.5 and 0.16 * 255 = 40.8, rounded to 15, 26 and
  // 41.
  EXPECT_EQ(image.at(left - 10, top + 60), (Rgba8{15, 26, 41, 255}));
  // The same text is not shaped again in the next frame.
  const auto shaped = renderer_->shapedTextCount();
  frame();
  EXPECT_EQ(renderer_->shapedTextCount(), shaped);
}

TEST_F(RenderTest, MenuEffectsBlurAndDarkenThePitch) {
  test::PitchScene scene = test::buildPitchScene(world_);
  // The HUD is switched off for both frames, so its sharp edges and bright label do not enter the
  // comparison.
  scene.canvas->setActive(false);
  // Must be taken before the effects are added, since they stay on the camera from then on.
  const Image clear = frame();
  scene.camera->add<BlurEffect>().setBlurSize(3.0f);
  scene.camera->add<ColourCorrectionEffect>().setSaturation(0.35f);
  const Image menu = frame("menu_backdrop.png");
  EXPECT_TRUE(renderer_->lastFrame().effects);
  EXPECT_LT(sharpness(menu), sharpness(clear) * 0.7);
  EXPECT_LT(brightness(menu), brightness(clear) * 0.85);
  EXPECT_GT(distinctColours(menu), 50u);
}

// Compares one pixel of the button before, during and after a press. The press lands at (360,
// 1105), the pixel read is (220, 1150). Events are queued ahead of frame(), whose tick handles
// them before drawing, and the released button must return to exactly its idle colour.
TEST_F(RenderTest, AHeldButtonLooksPressed) {
  test::buildPitchScene(world_);
  const glm::vec2 centre{kWidth / 2.0f, kHeight - 175.0f};
  const Rgba8 idle = frame().at(kWidth / 2 - 140, kHeight - 130);
  world_.input().queuePointer({0, PointerEvent::Phase::Down, centre});
  const Rgba8 held = frame("button_held.png").at(kWidth / 2 - 140, kHeight - 130);
  EXPECT_LT(held.r + held.g + held.b, (idle.r + idle.g + idle.b) * 0.85);
  world_.input().queuePointer({0, PointerEvent::Phase::Up, centre});
  EXPECT_EQ(frame().at(kWidth / 2 - 140, kHeight - 130), idle);
}

// An entry shows what was typed into it, with a caret while it has the focus.
TEST_F(RenderTest, TextEntryShowsItsTextAndCaret) {
  Object& canvas = world_.create("UICanvas");
  canvas.add<ui::Canvas>();
  Object& field = world_.create("NameInput", &canvas);
  field.add<ui::RectTransform>().place({0.5f, 0.5f}, {500, 90});
  field.add<ui::Image>().colour = {1, 1, 1, 1};
  auto& entry = field.add<ui::TextInput>();
  world_.tick(1.0 / 60.0);
  auto& ui = world_.subsystem<ui::UiSystem>();
  ui.focus(&entry);
  const int left = (kWidth - 500) / 2, top = kHeight / 2 - 45;
  // The entry's background is white, so dark pixels inside its box come from the caret or the
  // text.
  auto dark = [](Rgba8 c) { return c.r < 90 && c.g < 90 && c.b < 90; };
  const double caretOnly = share(frame(), left, top, left + 500, top + 90, dark);
  EXPECT_GT(caretOnly, 0.0) << "no caret in the empty, focused entry";
  ASSERT_TRUE(ui.typeText("علی ۱۲"));
  const double typed = share(frame("text_entry.png"), left, top, left + 500, top + 90, dark);
  EXPECT_GT(typed, caretOnly * 3);
  ui.blur();
  world_.tick(1.0);  // well past the caret's blink
  // The text stays after the focus is gone but the caret does not, so there must be fewer dark
  // pixels than in the typed frame.
  EXPECT_LT(share(frame(), left, top, left + 500, top + 90, dark), typed);
}

// Effects over the meshes: a burst of particles and the trail of a moving object show in the frame.
TEST_F(RenderTest, ParticlesAndTrailsAreDrawn) {
  Object& cameraObject = world_.create("Main Camera");
  cameraObject.setTag(Camera::kMainTag);
  cameraObject.add<Camera>(CameraSettings{60.0f, 0.3f, 100.0f, {0, 0, 0, 1}});
  Object& sparks = world_.create("Sparks");
  ParticleSettings burst;
  burst.burstCount = 200;
  // Without speed the burst stays around its emitter at x = -1.5, in the left half. The twelve
  // frames below last 0.2 seconds in all, far less than the 5 second lifetime.
  burst.startSpeed = 0.0f;
  burst.startSize = 0.5f;
  burst.lifetime = 5.0f;
  burst.startColour = {1, 0.2f, 0.1f, 1};
  sparks.transform().setLocalPosition({-1.5f, 0, 6});
  sparks.add<ParticleEmitter>(burst);
  Object& ball = world_.create("Ball");
  ball.add<Trail>(TrailSettings{2.0f, 0.5f, 0.1f, {0.2f, 0.4f, 1, 1}, 0.05f});
  // Moves the ball from (0.5, -1) to (2.5, 1) in eleven positions with a frame after each. Setting
  // only the final position would give the trail no path to draw.
  for (int i = 0; i <= 10; ++i) {
    ball.transform().setLocalPosition(
        {0.5f + 0.2f * static_cast<float>(i), -1.0f + 0.2f * static_cast<float>(i), 6});
    frame();
  }
  const Image image = frame("effects.png");
  EXPECT_GT(renderer_->lastFrame().particles, 100u);
  auto isRed = [](Rgba8 c) { return c.r > 120 && c.g < 100 && c.b < 100; };
  // Green is left unchecked because the trail's own colour has 0.4 of it, about 102 of 255.
  auto isBlue = [](Rgba8 c) { return c.b > 120 && c.r < 100; };
  EXPECT_GT(share(image, 0, 0, kWidth / 2, kHeight, isRed), 0.002) << "no particles on the left";
  EXPECT_GT(share(image, kWidth / 2, 0, kWidth, kHeight, isBlue), 0.002) << "no trail on the right";
}

// Point and spot lights over a dark grey ground seen from straight above, the sun put out.
class LightsTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp returns only from that function, so the missing context has to be
    // checked here before going on.
    if (!context_) return;
    Object& cameraObject = world_.create("Main Camera");
    cameraObject.setTag(Camera::kMainTag);
    camera_ = &cameraObject.add<Camera>(CameraSettings{60.0f, 0.3f, 100.0f, {0, 0, 0, 1}});
    cameraObject.transform().setLocalPosition({0, 30, 0});
    // The camera looks straight down, so the up vector must be a horizontal one: the usual +Y
    // would be parallel to the view and leave the roll undefined.
    cameraObject.transform().lookAt({0, 0, 0}, {0, 0, 1});
    Object& ground = world_.create("Ground");
    ground.add<MeshRenderer>(MeshSettings{MeshShape::Plane, {60, 1, 60}, {0.4f, 0.4f, 0.4f, 1}});
    world_.create("Sun").add<Light>(LightSettings{LightType::Directional, glm::vec3(0.0f), 1.0f});
  }

  // Adds one more lamp on each call; the earlier ones stay lit. The world owns the returned light.
  Light& light(LightSettings settings, glm::vec3 at) {
    Object& o = world_.create("Lamp");
    o.transform().setLocalPosition(at);
    return o.add<Light>(settings);
  }
  // Projects a point of the ground plane (y = 0) through the camera and reads the pixel there. The
  // point must be in view.
  Rgba8 groundAt(const Image& image, float x, float z) const {
    const auto p = camera_->worldToScreenPoint({x, 0, z}, {kWidth, kHeight});
    EXPECT_TRUE(p.has_value());
    return image.at(static_cast<int>(p->x), static_cast<int>(p->y));
  }
  static int sum(Rgba8 c) { return c.r + c.g + c.b; }

  Camera* camera_ = nullptr;
};

TEST_F(LightsTest, ASpotLightsTheGroundInsideItsConeOnly) {
  // The reference frame, drawn before there is a lamp.
  const Image dark = frame();
  Light& spot = light({LightType::Spot, {1, 1, 1}, 1.5f, 25.0f, 40.0f}, {-4, 10, 0});
  spot.transform().lookAt({-4, 0, 0}, {0, 0, 1});
  const Image lit = frame("spot_light.png");
  const int unlit = sum(groundAt(dark, -4, 0));
  // The cone (half angle 20 degrees) meets the ground 3.6 units around its axis.
  EXPECT_GT(sum(groundAt(lit, -4, 0)), unlit + 150) << "the middle of the cone";
  EXPECT_GT(sum(groundAt(lit, -4, 2)), unlit + 120) << "inside the cone";
  // At 3.3 units from the axis and 10 below the lamp the angle is about 18.3 degrees, just inside
  // the cone's 20.
  EXPECT_GT(sum(groundAt(lit, -4, 0)), sum(groundAt(lit, -4, 3.3f)) + 60) << "the edge fades";
  // Well within the light's range, but outside the cone: as dark as without the light.
  for (glm::vec2 outside : {glm::vec2(-4, 5), glm::vec2(-4, -5), glm::vec2(1.5f, 0), glm::vec2(-9, 0)})
    EXPECT_LE(sum(groundAt(lit, outside.x, outside.y)), unlit + 3) << outside.x << ", " << outside.y;
}

// Six lamps of different colours stand 10 units apart. With range 3.5 at height 1.5 each reaches
// sqrt(3.5² - 1.5²), about 3.2 units along the ground, so the patches cannot overlap and the
// points halfway between them, 5 units from the nearest lamp, stay dark.
TEST_F(LightsTest, EveryPointLightLightsItsOwnPatch) {
  const Image dark = frame();
  const glm::vec3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  std::vector<glm::vec2> spots;
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows: i = 3 gives x = 5 and z = -10 + 10 * 1 = 0.
    const glm::vec2 at(i % 2 == 0 ? -5.0f : 5.0f, -10.0f + 10.0f * static_cast<float>(i / 2));
    light({LightType::Point, colours[i], 2.0f, 3.5f}, {at.x, 1.5f, at.y});
    spots.push_back(at);
  }
  light({LightType::Point, {1, 1, 1}, 2.0f, 3.5f}, {0, 1.5f, 60});  // out of view
  const Image lit = frame("point_lights.png");
  EXPECT_EQ(renderer_->lastFrame().lights, 6u) << "a light out of view is not drawn with";
  const Rgba8 unlit = groundAt(dark, 0, 0);
  for (int i = 0; i < 6; ++i) {
    const Rgba8 c = groundAt(lit, spots[i].x, spots[i].y);
    const int channel[] = {c.r, c.g, c.b}, base[] = {unlit.r, unlit.g, unlit.b};
    for (int k = 0; k < 3; ++k) {
      // A lamp may raise only the channels it has: the yellow one, {1, 1, 0}, must lift red and
      // green by more than 60 and leave blue within 3 of the unlit ground.
      if (colours[i][k] > 0.0f)
        EXPECT_GT(channel[k], base[k] + 60) << "light " << i + 1 << ", channel " << k;
      else
        EXPECT_LE(channel[k], base[k] + 3) << "light " << i + 1 << ", channel " << k;
    }
  }
  // Between the patches the ground stays dark.
  for (glm::vec2 between : {glm::vec2(0, -10), glm::vec2(0, 0), glm::vec2(5, 5), glm::vec2(-5, -5)})
    EXPECT_LE(sum(groundAt(lit, between.x, between.y)), sum(unlit) + 3) << between.x << ", " << between.y;
}

// Lights out of view are not counted, so at least sixteen of the 24 must be visible for the limit
// to show. The row runs from z = -14 to -14 + 1.2 * 23 = 13.6, centred roughly below the camera.
TEST_F(LightsTest, ASceneWithMoreLightsIsDrawnWithSixteen) {
  for (int i = 0; i < 24; ++i)  // a row going away under the camera
    light({LightType::Point, {1, 1, 1}, 1.0f, 2.0f}, {0, 1, -14.0f + 1.2f * static_cast<float>(i)});
  frame();
  EXPECT_EQ(renderer_->lastFrame().lights, 16u);
}

// A strong light brightens a colour toward its own hue instead of clipping it to white.
TEST_F(LightsTest, AStrongLightKeepsTheHueOfWhatItLights) {
  Object& red = world_.create("Red");
  red.add<MeshRenderer>(MeshSettings{MeshShape::Plane, {6, 1, 6}, {0.9f, 0.2f, 0.15f, 1}});
  // Raised slightly above the ground, since two planes at the same height would fight over the
  // depth test.
  red.transform().setLocalPosition({0, 0.01f, 0});
  light({LightType::Point, {1, 1, 1}, 8.0f, 6.0f}, {0, 1.5f, 0});
  const Rgba8 c = groundAt(frame("strong_light.png"), 0, 0);
  // Multiplying the colour by the intensity of 8 alone gives 7.2, 1.6 and 1.2, which would clip to
  // white in all three channels. Green and blue staying low shows that the hue survived.
  EXPECT_GT(c.r, 230);
  EXPECT_LT(c.g, 110);
  EXPECT_LT(c.b, 90);
}

}  // namespace
}  // namespace vandrel::engine::render
