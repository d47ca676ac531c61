#pragma once
// A small stand-in for the start of a season, built from the engine's parts the way the season
// scenes will be: the pitch with stripes and lines, a goal with its net, the ball, a defender and
// the keeper, a wall and blocks, stands, the main camera and the sun; and a canvas with a Persian
// label and a button.

#include <string>

#include "engine/core/world.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/light.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "engine/scene3d/trail.hpp"
#include "engine/scene3d/world_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::test {

inline engine::Object& meshObject(engine::World& world, engine::Object* parent, const std::string& name,
                                  engine::MeshShape shape, glm::vec3 size, glm::vec4 colour, glm::vec3 at) {
  engine::Object& o = world.create(name, parent);
  o.add<engine::MeshRenderer>(engine::MeshSettings{shape, size, colour});
  o.transform().setLocalPosition(at);
  return o;
}

// A player of primitives standing at `at`: legs in the shorts' colour, body in the shirt's, a head.
inline void standingFigure(engine::World& world, engine::Object* parent, const std::string& name,
                           glm::vec3 at, glm::vec4 shirt, glm::vec4 shorts) {
  engine::Object& figure = world.create(name, parent);
  figure.transform().setLocalPosition(at);
  const glm::vec4 skin{0.87f, 0.68f, 0.52f, 1.0f};
  meshObject(world, &figure, "LegL", engine::MeshShape::Capsule, {0.16f, 0.9f, 0.16f}, shorts,
             {-0.13f, 0.5f, 0});
  meshObject(world, &figure, "LegR", engine::MeshShape::Capsule, {0.16f, 0.9f, 0.16f}, shorts,
             {0.13f, 0.5f, 0});
  meshObject(world, &figure, "Torso", engine::MeshShape::Box, {0.5f, 0.6f, 0.25f}, shirt, {0, 1.2f, 0});
  meshObject(world, &figure, "Head", engine::MeshShape::Sphere, glm::vec3(0.28f), skin, {0, 1.7f, 0});
}

struct PitchScene {
  engine::Object* root = nullptr;
  engine::Object* camera = nullptr;
  engine::Object* canvas = nullptr;
  engine::Object* label = nullptr;
  engine::Object* button = nullptr;
};

inline PitchScene buildPitchScene(engine::World& world) {
  using engine::MeshShape;
  PitchScene s;
  s.root = &world.create("Level");
  engine::Object* root = s.root;
  const glm::vec4 grass{0.20f, 0.62f, 0.24f, 1}, lightGrass{0.27f, 0.72f, 0.30f, 1},
      white{0.96f, 0.96f, 0.96f, 1};

  meshObject(world, root, "Ground", MeshShape::Plane, {34, 1, 76}, grass, {0, 0, 18});
  for (int i = 0; i < 7; ++i)
    meshObject(world, root, "Stripe", MeshShape::Plane, {34, 1, 5}, lightGrass,
               {0, 0.002f, -15.0f + 10.0f * i});
  // Touchlines, goal line, halfway line and the box.
  meshObject(world, root, "LineLeft", MeshShape::Box, {0.15f, 0.01f, 70}, white, {-15, 0.005f, 18});
  meshObject(world, root, "LineRight", MeshShape::Box, {0.15f, 0.01f, 70}, white, {15, 0.005f, 18});
  meshObject(world, root, "GoalLine", MeshShape::Box, {30, 0.01f, 0.15f}, white, {0, 0.005f, 50});
  meshObject(world, root, "Halfway", MeshShape::Box, {30, 0.01f, 0.15f}, white, {0, 0.005f, 16});
  meshObject(world, root, "BoxFront", MeshShape::Box, {16, 0.01f, 0.15f}, white, {0, 0.005f, 40});
  meshObject(world, root, "BoxLeft", MeshShape::Box, {0.15f, 0.01f, 10}, white, {-8, 0.005f, 45});
  meshObject(world, root, "BoxRight", MeshShape::Box, {0.15f, 0.01f, 10}, white, {8, 0.005f, 45});

  // The goal: posts, bar and a net.
  meshObject(world, root, "PostLeft", MeshShape::Cylinder, {0.2f, 2.4f, 0.2f}, white, {-3.66f, 1.2f, 50});
  meshObject(world, root, "PostRight", MeshShape::Cylinder, {0.2f, 2.4f, 0.2f}, white, {3.66f, 1.2f, 50});
  auto& bar = meshObject(world, root, "Bar", MeshShape::Cylinder, {0.2f, 7.5f, 0.2f}, white, {0, 2.4f, 50});
  bar.transform().setLocalEulerAngles({0, 0, 90});
  meshObject(world, root, "NetBack", MeshShape::Box, {7.3f, 2.4f, 0.05f}, {1, 1, 1, 0.35f}, {0, 1.2f, 52});
  meshObject(world, root, "NetTop", MeshShape::Box, {7.3f, 0.05f, 2}, {1, 1, 1, 0.3f}, {0, 2.4f, 51});

  // The ball with its skin's two colours, and a short trail.
  auto& ball =
      meshObject(world, root, "Soccer Ball", MeshShape::Sphere, {0.44f, 0.44f, 0.44f}, white, {0, 0.22f, 0});
  const glm::vec3 patches[] = {{0.6f, 0.5f, -0.6f}, {-0.7f, 0.4f, -0.5f}, {0.0f, -0.2f, -1.0f},
                               {0.1f, 1.0f, 0.0f},  {0.9f, -0.3f, 0.3f},  {-0.9f, -0.2f, 0.3f}};
  for (glm::vec3 p : patches)
    meshObject(world, &ball, "Patch", MeshShape::Sphere, {0.14f, 0.14f, 0.14f}, {0.1f, 0.1f, 0.12f, 1},
               glm::normalize(p) * 0.17f);
  // Figures: a defender on the way and the keeper in goal.
  standingFigure(world, root, "Defender", {1.5f, 0, 9}, {0.85f, 0.15f, 0.15f, 1}, {1, 1, 1, 1});
  standingFigure(world, root, "Keeper", {0, 0, 49}, {0.95f, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1});

  // A wall and two blocks in the season's colours.
  const glm::vec4 season{0.20f, 0.45f, 0.95f, 1}, seasonDark{0.12f, 0.25f, 0.6f, 1};
  meshObject(world, root, "Wall", MeshShape::Box, {4, 1.4f, 0.6f}, season, {-4, 0.7f, 22});
  meshObject(world, root, "Block", MeshShape::Box, {1.6f, 1.6f, 1.6f}, seasonDark, {5, 0.8f, 28});
  meshObject(world, root, "Block", MeshShape::Box, {1.6f, 1.6f, 1.6f}, season, {-1, 0.8f, 33});

  // Stands along both touchlines and behind the goal: stepped tiers of crowd colours.
  const glm::vec4 tiers[] = {
      {0.55f, 0.58f, 0.65f, 1}, {0.75f, 0.22f, 0.22f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.18f, 0.55f, 0.3f, 1}};
  for (int tier = 0; tier < 4; ++tier) {
    const float h = 1.0f + tier * 1.2f, x = 18.0f + tier * 1.6f;
    meshObject(world, root, "StandLeft", MeshShape::Box, {1.6f, h, 74}, tiers[tier], {-x, h / 2, 18});
    meshObject(world, root, "StandRight", MeshShape::Box, {1.6f, h, 74}, tiers[tier], {x, h / 2, 18});
    meshObject(world, root, "StandEnd", MeshShape::Box, {40 + tier * 3.2f, h, 1.6f}, tiers[tier],
               {0, h / 2, 56.0f + tier * 1.6f});
  }
  auto& number = world.create("LevelNumber", root);
  number.add<engine::WorldText>(engine::WorldTextSettings{"1", {1, 1, 1, 0.8f}, 2.0f});
  number.transform().setLocalPosition({0, 0.02f, 5});
  number.transform().setLocalEulerAngles({90, 0, 0});

  auto& sun = world.create("Sun", root);
  sun.add<engine::Light>(engine::LightSettings{engine::LightType::Directional, {1, 0.97f, 0.9f}, 0.8f});
  sun.transform().setLocalEulerAngles({50, 30, 0});

  s.camera = &world.create("Main Camera", root);
  s.camera->setTag(engine::Camera::kMainTag);
  s.camera->add<engine::Camera>();
  s.camera->transform().setLocalPosition({0, 4.5f, -6.0f});
  s.camera->transform().lookAt({0, 0.0f, 7});

  // The HUD: a Persian label and a button.
  s.canvas = &world.create("UICanvas");
  s.canvas->add<engine::ui::Canvas>();
  auto& top = world.create("LevelBar", s.canvas);
  top.add<engine::ui::RectTransform>().place({0.5f, 1.0f}, {720, 110});
  top.add<engine::ui::Image>().colour = {0.06f, 0.10f, 0.16f, 0.75f};
  s.label = &world.create("LevelText", &top);
  s.label->add<engine::ui::RectTransform>().stretch();
  auto& text = s.label->add<engine::ui::TextLabel>();
  text.text = "فصل ۱ - مرحله‌ی ۱";
  text.fontSize = 44;
  s.button = &world.create("PlayBtn", s.canvas);
  s.button->add<engine::ui::RectTransform>().place({0.5f, 0.0f}, {320, 110}, {0, 120});
  auto& buttonImage = s.button->add<engine::ui::Image>();
  buttonImage.colour = {0.97f, 0.71f, 0.11f, 1};
  buttonImage.cornerRadius = 24;
  s.button->add<engine::ui::Button>();
  auto& caption = world.create("PlayBtnText", s.button);
  caption.add<engine::ui::RectTransform>().stretch();
  auto& captionText = caption.add<engine::ui::TextLabel>();
  captionText.text = "شروع بازی";
  captionText.fontSize = 42;
  captionText.colour = {0.08f, 0.08f, 0.1f, 1};
  return s;
}

}  // namespace vandrel::test
