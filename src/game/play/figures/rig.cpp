#include "game/play/figures/rig.hpp"

#include <string>

#include "base/log.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"

namespace vandrel::game::play {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::AnimatorParameter;
using engine::AnimatorState;
using engine::ControllerRef;
using engine::KeyframeTrack;
using engine::MeshRenderer;
using engine::MeshSettings;
using engine::MeshShape;
using engine::Object;

namespace {

using Mode = engine::TransitionCondition::Mode;

// The humanoid's measures, shared by its meshes and the keeper's solid body.
constexpr float kHipHeight = 0.95f;
constexpr glm::vec3 kTorsoSize{0.5f, 0.6f, 0.25f};
constexpr float kHeadJoint = 0.72f;  // above the hips
constexpr float kHeadSize = 0.28f;
constexpr float kShoulderX = 0.33f, kShoulderY = 0.58f;  // from the hips
constexpr glm::vec3 kArmSize{0.12f, 0.6f, 0.12f};
constexpr float kArmDrop = 0.28f;  // from the shoulder joint to the middle of the arm

// A pivot object (the joint) with one mesh below it, so that rotating the pivot swings the part.
Object& limb(Object& parent, const std::string& name, const glm::vec3& joint, MeshShape shape,
             const glm::vec3& size, const glm::vec3& meshOffset, const glm::vec4& colour) {
  Object& pivot = parent.addChild(name);
  pivot.transform().setLocalPosition(joint);
  Object& mesh = pivot.addChild(name + "Mesh");
  mesh.transform().setLocalPosition(meshOffset);
  mesh.add<MeshRenderer>(MeshSettings{shape, size, colour, {}, true});
  return pivot;
}

void humanoid(Object& model, const FigureStyle& s, bool gloves) {
  Object& hips = model.addChild("Hips");
  hips.transform().setLocalPosition({0.0f, kHipHeight, 0.0f});
  limb(hips, "Torso", {0, 0, 0}, MeshShape::Box, kTorsoSize, {0, 0.33f, 0}, s.shirt);
  limb(hips, "Head", {0, kHeadJoint, 0}, MeshShape::Sphere, glm::vec3(kHeadSize), {0, kHeadSize / 2.0f, 0},
       s.skin);
  glm::vec4 hands = gloves ? glm::vec4(0.95f, 0.85f, 0.1f, 1.0f) : s.skin;
  limb(hips, "ArmL", {-kShoulderX, kShoulderY, 0}, MeshShape::Capsule, kArmSize, {0, -kArmDrop, 0}, hands);
  limb(hips, "ArmR", {kShoulderX, kShoulderY, 0}, MeshShape::Capsule, kArmSize, {0, -kArmDrop, 0}, hands);
  limb(hips, "LegL", {-0.13f, 0, 0}, MeshShape::Capsule, {0.16f, 0.9f, 0.16f}, {0, -0.45f, 0}, s.shorts);
  limb(hips, "LegR", {0.13f, 0, 0}, MeshShape::Capsule, {0.16f, 0.9f, 0.16f}, {0, -0.45f, 0}, s.shorts);
}

void spider(Object& model, const FigureStyle& s) {
  Object& body = model.addChild("Body");
  body.transform().setLocalPosition({0, 0.5f, 0});
  body.add<MeshRenderer>(MeshSettings{MeshShape::Sphere, glm::vec3(0.8f), s.shirt, {}, true});
  for (int i = 0; i < 4; ++i) {
    float z = 0.3f - 0.2f * float(i);
    Object& l = limb(body, "LegL" + std::to_string(i), {-0.35f, 0, z}, MeshShape::Capsule,
                     {0.08f, 0.8f, 0.08f}, {0, -0.35f, 0}, s.boots);
    l.transform().setLocalEulerAngles({0, 0, -35});
    Object& r = limb(body, "LegR" + std::to_string(i), {0.35f, 0, z}, MeshShape::Capsule,
                     {0.08f, 0.8f, 0.08f}, {0, -0.35f, 0}, s.boots);
    r.transform().setLocalEulerAngles({0, 0, 35});
  }
}

// A looping swing of two limbs in opposite phase about x.
std::vector<KeyframeTrack> swing(const std::string& a, const std::string& b, float degrees, float length,
                                 glm::vec3 base = glm::vec3(0.0f)) {
  auto keys = [&](float sign) {
    return std::vector<std::pair<float, glm::vec3>>{{0.0f, base + glm::vec3(sign * degrees, 0, 0)},
                                                    {length * 0.5f, base - glm::vec3(sign * degrees, 0, 0)},
                                                    {length, base + glm::vec3(sign * degrees, 0, 0)}};
  };
  return {KeyframeTrack::rotation(a, keys(1.0f)), KeyframeTrack::rotation(b, keys(-1.0f))};
}

std::vector<KeyframeTrack> runCycle(float length) {
  auto tracks = swing("Hips/LegL", "Hips/LegR", 35.0f, length);
  auto arms = swing("Hips/ArmR", "Hips/ArmL", 30.0f, length);
  tracks.insert(tracks.end(), arms.begin(), arms.end());
  tracks.push_back(KeyframeTrack::position("Hips", {{0.0f, {0, 0.95f, 0}},
                                                    {length * 0.25f, {0, 1.0f, 0}},
                                                    {length * 0.5f, {0, 0.95f, 0}},
                                                    {length * 0.75f, {0, 1.0f, 0}},
                                                    {length, {0, 0.95f, 0}}}));
  return tracks;
}

// Standing still: every joint back to rest.
std::vector<KeyframeTrack> rest() {
  std::vector<KeyframeTrack> t;
  for (const char* joint : {"Hips/LegL", "Hips/LegR", "Hips/ArmL", "Hips/ArmR"})
    t.push_back(KeyframeTrack::rotation(joint, {{0.0f, {0, 0, 0}}}));
  t.push_back(KeyframeTrack::position("Hips", {{0.0f, {0, 0.95f, 0}}}));
  t.push_back(KeyframeTrack::position("", {{0.0f, {0, 0, 0}}}));
  t.push_back(KeyframeTrack::rotation("", {{0.0f, {0, 0, 0}}}));
  return t;
}

// The keeper throws itself sideways along its own x axis: side +1 to its right, -1 to its left.
// It lands on its side, lifted so that its lower foot (0.2 below the turned model's origin) rests
// on the grass: the keeper lies where it can still stop the ball, in sight.
AnimatorState dive(const char* name, float side) {
  constexpr float kLyingLift = 0.2f;
  AnimatorState s{name, 0.8f, false, 1.0f, {}};
  s.tracks = {
      KeyframeTrack::position(
          "", {{0.0f, {0, 0, 0}}, {0.35f, {side * 1.3f, 0.3f, 0}}, {0.8f, {side * 1.8f, kLyingLift, 0}}}),
      KeyframeTrack::rotation("", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, -side * 80.0f}}}),
      KeyframeTrack::rotation("Hips/ArmL", {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, -170}}}),
      KeyframeTrack::rotation("Hips/ArmR", {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 170}}}),
  };
  return s;
}

AnimatorController keeper() {
  AnimatorState idle{"idle", 1.2f, true, 1.0f, rest()};
  idle.tracks.push_back(
      KeyframeTrack::rotation("Hips/ArmL", {{0.0f, {0, 0, -20}}, {0.6f, {0, 0, -28}}, {1.2f, {0, 0, -20}}}));
  idle.tracks.push_back(
      KeyframeTrack::rotation("Hips/ArmR", {{0.0f, {0, 0, 20}}, {0.6f, {0, 0, 28}}, {1.2f, {0, 0, 20}}}));
  AnimatorState run{"Run", 0.5f, true, 1.0f, runCycle(0.5f)};
  // The keeper faces down the field toward the ball, so the player's left is the keeper's right.
  return engine::boolSwitchedController({idle, dive("Left", 1.0f), dive("Right", -1.0f), run});
}

AnimatorController defender() {
  AnimatorController c;
  AnimatorLayer layer;
  layer.name = "Base";
  layer.states = {{"Run", 0.5f, true, 1.0f, runCycle(0.5f)}, {"Idle", 1.0f, true, 1.0f, rest()}};
  c.layers.push_back(layer);
  return c;
}

AnimatorController spiderController() {
  AnimatorController c;
  c.parameters = {{"isWalking", AnimatorParameter::Kind::Bool, false}};
  AnimatorLayer layer;
  layer.name = "Base";
  AnimatorState idle{"Idle", 1.0f, true, 1.0f, {}};
  AnimatorState walk{"Walk", 0.4f, true, 1.0f, {}};
  for (int i = 0; i < 4; ++i) {
    float phase = (i % 2 == 0) ? 1.0f : -1.0f;
    for (const char* side : {"L", "R"}) {
      float tilt = side[0] == 'L' ? -35.0f : 35.0f;
      std::string path = std::string("Body/Leg") + side + std::to_string(i);
      idle.tracks.push_back(KeyframeTrack::rotation(path, {{0.0f, {0, 0, tilt}}}));
      walk.tracks.push_back(KeyframeTrack::rotation(path, {{0.0f, {0, phase * 20.0f, tilt}},
                                                           {0.2f, {0, -phase * 20.0f, tilt}},
                                                           {0.4f, {0, phase * 20.0f, tilt}}}));
    }
  }
  layer.states = {idle, walk};
  layer.transitions = {{"Idle", "Walk", {{"isWalking", Mode::IfTrue}}, std::nullopt, false},
                       {"Walk", "Idle", {{"isWalking", Mode::IfFalse}}, std::nullopt, false}};
  c.layers.push_back(layer);
  return c;
}

AnimatorController footballer() {
  AnimatorController c;
  AnimatorLayer layer;
  layer.name = "Base";
  AnimatorState kick{"Kick", 1.0f, false, 1.0f, rest()};
  kick.tracks[1] = KeyframeTrack::rotation(  // the right leg swings back, then through the ball
      "Hips/LegR", {{0.0f, {0, 0, 0}}, {0.45f, {-60, 0, 0}}, {0.6f, {75, 0, 0}}, {1.0f, {0, 0, 0}}});
  kick.tracks[2] =
      KeyframeTrack::rotation("Hips/ArmL", {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, -50}}, {1.0f, {0, 0, 0}}});
  kick.tracks[3] =
      KeyframeTrack::rotation("Hips/ArmR", {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, 50}}, {1.0f, {0, 0, 0}}});
  layer.states = {kick, {"Idle", 1.0f, true, 1.0f, rest()}};
  layer.transitions = {{"Kick", "Idle", {}, 1.0f, false}};
  c.layers.push_back(layer);
  return c;
}

}  // namespace

ControllerRef figureController(Figure figure) {
  static const ControllerRef keeperRef = std::make_shared<const AnimatorController>(keeper());
  static const ControllerRef defenderRef = std::make_shared<const AnimatorController>(defender());
  static const ControllerRef spiderRef = std::make_shared<const AnimatorController>(spiderController());
  static const ControllerRef footballerRef = std::make_shared<const AnimatorController>(footballer());
  switch (figure) {
    case Figure::Keeper:
      return keeperRef;
    case Figure::Defender:
      return defenderRef;
    case Figure::Spider:
      return spiderRef;
    case Figure::Footballer:
      return footballerRef;
  }
  return defenderRef;
}

Object& buildFigure(Object& root, Figure figure, const FigureStyle& style) {
  // Behaviours reach the animator through child 0, so the model has to be built first.
  if (root.childCount() > 0)
    base::logError("render", "figure " + root.name() + ": the model is not the first child");
  Object& model = root.addChild("Model");
  if (figure == Figure::Spider) {
    spider(model, style);
  } else {
    humanoid(model, style, figure == Figure::Keeper);
  }
  model.add<Animator>(figureController(figure));
  return model;
}

void addKeeperBody(Object& model, const std::string& tag) {
  // The trunk: feet to the top of the head, as wide as the torso (legs and head lie within).
  constexpr float trunkHeight = kHipHeight + kHeadJoint + kHeadSize;
  Object& trunk = model.addChild("Body");
  trunk.setTag(tag);
  trunk.transform().setLocalPosition({0.0f, trunkHeight / 2.0f, 0.0f});
  trunk.add<engine::Collider>(engine::Collider::capsule(kTorsoSize.x / 2.0f, trunkHeight));
  // The arms, each on its mesh: raised over the head in a dive they reach past it.
  for (const char* arm : {"Hips/ArmL/ArmLMesh", "Hips/ArmR/ArmRMesh"}) {
    Object* mesh = model.findChild(arm);
    if (!mesh) continue;
    mesh->setTag(tag);
    mesh->add<engine::Collider>(engine::Collider::capsule(kArmSize.x / 2.0f, kArmSize.y));
  }
}

}  // namespace vandrel::game::play
