/*
 * Assembles the shouting mode in a given world, tuned so that the ball's kick settings, the window
 * heights and the wall distance belong together. The game's VoiceMove component on the ball is the
 * hub: the ball builder creates it, then the footballer and canvas builders store pointers to
 * their objects in it and bind the shout button to it. So the ball has to be built before those
 * two. Each window carries its own trigger with its reward, and the canvas has a separate hud
 * component for the ball counter and reward banner.
 */
#include "scenes/voice_scene.hpp"

#include <array>
#include <string>

#include "base/numbers.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/light.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/world_text.hpp"
#include "engine/ui/image.hpp"
#include "game/modes/voice/voice_hud.hpp"
#include "game/modes/voice/voice_move.hpp"
#include "game/modes/voice/window_trigger.hpp"
#include "game/play/figures/rig.hpp"
#include "game/sounds/game_clips.hpp"
#include "scenes/ad_router.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/toast_layer.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

// The ball's spot, and the building's front wall straight ahead of it.
constexpr glm::vec3 kSpot{0.0f, 0.3f, 0.0f};
// Shared by the windows, the building and the camera's aim, so moving it shifts all three
// together. The kick bands do not follow it and would need tuning again.
constexpr float kWallZ = 16.0f;

// The centre is local to the building. Panes are 2.2 high and their centres 2.8 apart, so
// neighbours stay 0.6 clear of each other: the low one spans 0.5 to 2.7, the middle one starts at
// 3.3.
struct WindowPlace {
  const char* name;
  glm::vec3 centre;
  int reward;
};
// One window over another, each reached by one loudness band of the ball (voiceBands).
constexpr std::array<WindowPlace, 3> kWindows{{
    {"WindowLow", {0.0f, 1.6f, kWallZ}, 2},
    {"WindowMiddle", {0.0f, 4.4f, kWallZ}, 5},
    {"WindowHigh", {0.0f, 7.2f, kWallZ}, 10},
}};

// The bands run in the same order as kWindows and join without gaps: one ends at 8 where the next
// begins. ShootSpeed is 160 in all three, so only HeightPower separates the windows; the last
// band's 1000 serves as a practically open top.
std::vector<game::ShootLimit> voiceBands() {
  // {VoiceLow, VoiceHigh, ShootSpeed, HeightPower}: a louder shout kicks higher.
  return {{3.0f, 8.0f, 160.0f, 89.0f}, {8.0f, 13.0f, 160.0f, 115.0f}, {13.0f, 1000.0f, 160.0f, 144.0f}};
}

engine::Template glassBurst() {
  return effectBurst({0.75f, 0.92f, 1.0f, 0.9f}, 30, 5.0f, 0.15f, 1.0f);
}

// The reward is written both on the glass and into the trigger from the same place, so the number
// shown and the number stored cannot differ.
void buildWindow(Object& building, const WindowPlace& place) {
  Object& window = building.addChild(place.name);
  window.setTag("Window");
  window.transform().setLocalPosition(place.centre);
  const glm::vec3 size{3.0f, 2.2f, 0.3f};
  window.add<engine::MeshRenderer>(
      engine::MeshSettings{engine::MeshShape::Box, size, {0.6f, 0.85f, 1.0f, 0.55f}});
  window.add<engine::Collider>(engine::Collider::box(size, true));
  Object& number = window.addChild("RewardNumberText");
  // The pane is 0.3 deep, so its front face is at -0.15; -0.2 puts the number just before it, on
  // the side of the ball and camera.
  number.transform().setLocalPosition({0.0f, 0.0f, -0.2f});
  number.add<engine::WorldText>(engine::WorldTextSettings{
      base::persianDigits(std::to_string(place.reward)), {1.0f, 0.85f, 0.2f, 1.0f}, 0.9f});

  auto& trigger = window.add<game::WIndowTrigger>();
  trigger.RewardNumber = place.reward;
  trigger.ParticleWindow = glassBurst();
  // The balls waiting behind the glass, held until it breaks.
  for (int i = 0; i < 3; ++i) {
    Object& b = window.addChild("WindowBall" + std::to_string(i));
    // Centres at x -0.9, 0 and 0.9 with radius 0.3 leave 0.3 between the balls. Their lowest
    // point, -1.0, stays above the pane's bottom edge at -1.1, and z 0.8 keeps them clear of the
    // glass and the wall behind it.
    b.transform().setLocalPosition({-0.9f + 0.9f * static_cast<float>(i), -0.7f, 0.8f});
    engine::RigidBodySettings body;
    body.mass = 0.4f;
    body.isKinematic = true;  // the trigger's onCreate runs as it is added, before it has them
    trigger.BallsPhysic.push_back(&b.add<engine::RigidBody>(body));
    b.add<engine::Collider>(engine::Collider::sphere(0.3f));
    b.add<engine::MeshRenderer>(
        engine::MeshSettings{engine::MeshShape::Sphere, glm::vec3(0.6f), glm::vec4(1.0f)});
  }
}

void buildBuilding(Object& pitch) {
  Object& building = pitch.addChild("Building");
  const glm::vec4 brick{0.62f, 0.36f, 0.26f, 1.0f};
  // The front wall in pieces around the window column, so the windows are openings in it.
  solidBox(building, "WallLeft", "Untagged", {{-5.0f, 5.0f, kWallZ + 0.2f}, {7.0f, 10.0f, 0.4f}}, brick);
  solidBox(building, "WallRight", "Untagged", {{5.0f, 5.0f, kWallZ + 0.2f}, {7.0f, 10.0f, 0.4f}}, brick);
  solidBox(building, "Roof", "Untagged", {{0.0f, 10.4f, kWallZ + 2.0f}, {17.0f, 0.8f, 4.4f}}, brick * 0.8f);
  solidBox(building, "BackWall", "Untagged", {{0.0f, 5.0f, kWallZ + 4.0f}, {17.0f, 10.0f, 0.4f}},
           brick * 0.7f);
  for (const WindowPlace& w : kWindows) buildWindow(building, w);
}

// The ball is completed while still held here, then handed to the world; the returned reference is
// to the object the world now holds.
Object& buildVoiceBall(engine::World& world) {
  auto ball = ballBody(world, game::BallValues{});
  ball->setName("ball");
  ball->setTag("VolumeBall");
  ball->transform().setPosition(kSpot);
  ball->get<engine::RigidBody>()->setKinematic(true);  // on the spot until the kick
  auto& audio = ball->add<engine::SoundSource>();
  auto& move = ball->add<game::VoiceMove>();
  // The sound source is added first because the component needs its address.
  move._audio = &audio;
  move.shootLimits = voiceBands();
  move.SecScream = 3.0f;
  move.SoundEffect = clipSound("kick");
  move.GoalEffect = effectBurst({1.0f, 0.9f, 0.3f, 1.0f}, 24, 4.0f, 0.15f);
  return world.adopt(std::move(ball));
}

void buildFootballer(engine::World& world, game::VoiceMove& move) {
  Object& player = world.create("Character");
  // The -0.3 cancels the spot's height, so the figure stands at y 0, the top of the field, a
  // little left of and behind the ball.
  player.transform().setPosition(kSpot + glm::vec3(-0.9f, -0.3f, -0.9f));
  Object& model = game::play::buildFigure(player, game::play::Figure::Footballer);
  // The figure starts with its animation off; a model without an animator is left as it is.
  if (auto* animator = model.get<engine::Animator>()) animator->setEnabled(false);
  move.Character = &player;
}

// Reads a colour from the ball's component and gives it the bar, the shoot card and the start
// menu.
void buildVoiceCanvas(engine::World& world, game::VoiceMove& move) {
  namespace colours = ui_kit::colours;
  Object& canvas = ui_kit::canvas(world, "UICanvas");
  auto& hud = canvas.add<game::VoiceHud>();

  Object& top =
      ui_kit::box(canvas, "TopBar", {0.5f, 1.0f}, {720.0f, 120.0f}, {0.0f, -60.0f}, colours::kHudBar);
  ui_kit::label(top, "VoiceTitle", "حالت صدا", 40.0f, {0.5f, 0.5f}, {360.0f, 80.0f}, {0.0f, 0.0f},
                colours::kGold);
  Object& balls =
      ui_kit::box(top, "BallsBox", {1.0f, 0.5f}, {170.0f, 80.0f}, {-100.0f, 0.0f}, colours::kCard);
  ui_kit::circle(balls, "BallIcon", {0.0f, 0.5f}, 44.0f, {36.0f, 0.0f}, colours::kText);
  hud.BallsCounter =
      &ui_kit::label(balls, "BallsCounter", "۰", 40.0f, {0.5f, 0.5f}, {90.0f, 70.0f}, {26.0f, 0.0f});

  // The loudness bar up the left edge: it fills from the bottom with the loudest moment.
  Object& frame =
      ui_kit::box(canvas, "VoiceBarFrame", {0.0f, 0.5f}, {64.0f, 560.0f}, {60.0f, 0.0f}, colours::kPanel);
  Object& fill = frame.addChild("VoiceBar");
  // 48 by 544 inside the 64 by 560 frame leaves an even border of 8.
  fill.add<engine::ui::RectTransform>().place({0.5f, 0.5f}, {48.0f, 544.0f});
  auto& bar = fill.add<engine::ui::Image>();
  bar.type = engine::ui::Image::Type::Filled;
  bar.fillMethod = engine::ui::Image::FillMethod::Vertical;
  bar.setFillAmount(0.0f);
  bar.colour = move.three;
  move.VoiceBar = &bar;

  Object& moment = ui_kit::captionCard(canvas, "ShootMoment", "!شوت", {0.5f, 0.62f}, {360.0f, 110.0f}, 56.0f);
  move.ShootMoment = &moment;

  // The hint and the button are children of this one full-size object, so switching it off through
  // mainmenu hides both.
  Object& start = canvas.addChild("StartMenu");
  start.add<engine::ui::RectTransform>().stretch();
  ui_kit::captionCard(start, "ShoutHint", "بلند فریاد بزن تا توپ به پنجره بخورد", {0.5f, 0.8f},
                      {640.0f, 96.0f}, 32.0f)
      .setActive(true);
  ui_kit::bind(ui_kit::button(start, "PlayScreemBtn", "فریاد", {0.8f, 0.07f}, {220.0f, 100.0f}, {0.0f, 0.0f}),
               move, &game::VoiceMove::PlayScreem);
  move.mainmenu = &start;

  Object& banner = ui_kit::popup(canvas, "RewardBanner", "", {0.5f, 0.78f});
  hud.RewardBanner = &banner;
  // The label is found by name and used at once, so this string must match the name popup gives
  // its text for "RewardBanner".
  hud.RewardText = banner.findChild("RewardBannerText")->get<engine::ui::TextLabel>();
}

// A still camera low behind the ball, so the whole window column stands above the ball on a
// portrait screen and the flight can be followed to the glass.
void buildVoiceCamera(engine::World& world) {
  Object& camera = world.create("Main Camera");
  camera.setTag(engine::Camera::kMainTag);
  engine::CameraSettings lens;
  lens.fieldOfView = kCameraFieldOfView;
  camera.add<engine::Camera>(lens);
  camera.transform().setPosition(kSpot + glm::vec3(0.0f, 3.2f, -7.5f));
  // From height 3.5 to an aim of 3.6 at z 8.8 the view is almost level, pointing just past halfway
  // to the wall.
  camera.transform().lookAt({0.0f, 3.6f, kWallZ * 0.55f});
  Object& sun = world.create("Sun");
  sun.add<engine::Light>(
      engine::LightSettings{engine::LightType::Directional, glm::vec3(1.0f), 1.0f, 10.0f, 30.0f});
  sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
}

}  // namespace

void buildVoiceScene(engine::World& world) {
  ensureAdRouter(world);
  ensureToastLayer(world);  // the microphone's failure is a toast, also when entered directly
  game::addGameClips(world.subsystem<engine::AudioSystem>().clips());
  Object& pitch = world.create("VoicePitch");
  // The top face is at y 0 and z runs from -7 to 23, which carries both the ball's spot and the
  // whole building, whose back ends at 20.2.
  solidBox(pitch, "Field", "Ground", {{0.0f, -0.5f, 8.0f}, {24.0f, 1.0f, 30.0f}}, ui_kit::colours::kPitch);
  buildBuilding(pitch);

  Object& ball = buildVoiceBall(world);
  auto& move = *ball.get<game::VoiceMove>();
  buildFootballer(world, move);
  buildVoiceCanvas(world, move);
  buildVoiceCamera(world);
}

}  // namespace vandrel::scenes
