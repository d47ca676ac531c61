#include "scenes/map_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/play/dressing/stadium.hpp"
#include "game/play/figures/rig.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/opponents/ai_box.hpp"
#include "game/play/opponents/ai_handler.hpp"
#include "game/play/opponents/goal_keeper_ai.hpp"
#include "game/play/opponents/spider.hpp"

namespace vandrel::scenes {

using engine::Object;

Object& pieceMesh(Object& parent, const char* name, engine::MeshShape shape, glm::vec3 at, glm::vec3 size,
                  glm::vec4 colour, bool shadows) {
  Object& o = parent.addChild(name);
  o.transform().setLocalPosition(at);
  o.add<engine::MeshRenderer>(engine::MeshSettings{shape, size, colour, {}, shadows});
  return o;
}

namespace {

constexpr const char* kGlassSound = "GlassSound";
constexpr const char* kSpiderTemplate = "SpiderDefender";
constexpr float kFigureRadius = 0.35f;
constexpr float kFigureHeight = 1.8f;
constexpr float kGlassRadius = 1.2f;  // fills the 2.4 m opening of a glass row
constexpr float kGlassCentre = 1.1f;  // the glass box stands on the grass
// The glass box lowers its figure 0.4 from its centre; the model goes down the rest of the way.
constexpr float kBoxFigureDrop = kGlassCentre - 0.4f;

Object& mesh(Object& parent, const char* name, engine::MeshShape shape, glm::vec3 at, glm::vec3 size,
             glm::vec4 colour, bool shadows = true) {
  return pieceMesh(parent, name, shape, at, size, colour, shadows);
}

game::play::BreakPossibility breakPossibility(const std::string& word) {
  using game::play::BreakPossibility;
  if (word == "zero") return BreakPossibility::Zero;
  if (word == "low") return BreakPossibility::Low;
  if (word == "high") return BreakPossibility::High;
  return BreakPossibility::Normal;
}

game::play::FigureStyle style(const SeasonLook& look) {
  game::play::FigureStyle s;
  s.shirt = look.shirt;
  return s;
}

}  // namespace

void registerMapTemplates(engine::World& world, const SeasonLook& look) {
  game::play::FigureStyle kit = style(look);
  // A defender ends the attempt at a touch, like a defence block.
  world.registerTemplate(kDefenderTemplate, [kit](Object& root) {
    root.setTag("Defence");
    game::play::buildFigure(root, game::play::Figure::Defender, kit);
    Object& body = root.addChild("Body");
    body.setTag("Defence");
    body.transform().setLocalPosition({0.0f, kFigureHeight / 2.0f, 0.0f});
    body.add<engine::Collider>(engine::Collider::capsule(kFigureRadius, kFigureHeight));
  });
  // The spider chaser: a dark body on eight legs that scuttle while it walks (its Spider, on the
  // first child, runs the animator; the spawner never switches it off).
  world.registerTemplate(kSpiderTemplate, [](Object& root) {
    root.setTag("Defence");
    Object& model = root.addChild("SpiderModel");
    const glm::vec4 shell{0.1f, 0.08f, 0.12f, 1.0f}, eyes{0.95f, 0.15f, 0.1f, 1.0f};
    pieceMesh(model, "Body", engine::MeshShape::Sphere, {0.0f, 0.55f, 0.0f}, {1.1f, 0.6f, 1.3f}, shell, true);
    pieceMesh(model, "Eyes", engine::MeshShape::Box, {0.0f, 0.65f, 0.6f}, {0.5f, 0.1f, 0.1f}, eyes, false);
    std::vector<engine::KeyframeTrack> tracks;
    for (int i = 0; i < 8; ++i) {
      float side = i < 4 ? 1.0f : -1.0f;
      float z = -0.45f + 0.3f * float(i % 4);
      std::string name = "Leg" + std::to_string(i);
      // A leg goes out from the body and down to the grass; its foot end lifts while it walks.
      pieceMesh(model, (name + "Top").c_str(), engine::MeshShape::Box, {side * 0.62f, 0.62f, z},
                {0.5f, 0.08f, 0.08f}, shell, false);
      pieceMesh(model, name.c_str(), engine::MeshShape::Box, {side * 0.85f, 0.32f, z}, {0.08f, 0.6f, 0.08f},
                shell, false);
      float lift = (i % 2 ? 1.0f : -1.0f) * 0.1f;  // every other leg up while its neighbours are down
      tracks.push_back(engine::KeyframeTrack::position(name, {{0.0f, {side * 0.85f, 0.32f + lift, z}},
                                                              {0.2f, {side * 0.85f, 0.32f - lift, z}},
                                                              {0.4f, {side * 0.85f, 0.32f + lift, z}}}));
    }
    engine::AnimatorState still{"idle", 1.0f, true, 1.0f, {}};
    engine::AnimatorState walking{"isWalking", 0.4f, true, 1.0f, std::move(tracks)};
    model.add<engine::Animator>(
        std::make_shared<engine::AnimatorController>(engine::boolSwitchedController({still, walking})));
    model.add<game::play::Spider>();
    Object& body = root.addChild("Body");
    body.setTag("Defence");
    body.transform().setLocalPosition({0.0f, 0.55f, 0.0f});
    body.add<engine::Collider>(engine::Collider::box({1.6f, 1.1f, 1.4f}));
  });
  game::play::FigureStyle keeperKit = kit;
  keeperKit.shirt = {0.15f, 0.15f, 0.18f, 1.0f};  // keepers wear dark, apart from the defenders
  // The keeper's root carries its area; its body is solid shapes on the figure's parts, so that it
  // dives with the figure, tagged "Goaler" so that the ball knows it touched the keeper (a trick,
  // not a crash).
  world.registerTemplate(kKeeperTemplate, [keeperKit](Object& root) {
    root.add<engine::Collider>(engine::Collider::box({9.0f, 3.0f, 7.0f}, true));
    Object& model = game::play::buildFigure(root, game::play::Figure::Keeper, keeperKit);
    game::play::addKeeperBody(model, "Goaler");
    root.add<game::play::GoalKeeperAI>().Goalkeeper = kKeeperTemplate;
  });
  // The figure in a glass box has no shape of its own: the box is what stops the ball, and a box
  // that shatters lets the ball fly on through the figure.
  world.registerTemplate(kBoxFigureTemplate, [kit](Object& root) {
    game::play::buildFigure(root, game::play::Figure::Defender, kit)
        .transform()
        .setLocalPosition({0.0f, -kBoxFigureDrop, 0.0f});
  });
  world.registerTemplate(kGlassTemplate, [](Object& root) {
    engine::ParticleSettings s;
    s.burstCount = 30;
    s.duration = 0.1f;
    s.lifetime = 1.0f;
    s.startSpeed = 5.0f;
    s.startSize = 0.15f;
    s.startColour = {0.75f, 0.9f, 1.0f, 0.9f};
    s.coneAngle = 180.0f;
    s.gravity = 1.0f;
    s.destroyWhenDone = true;
    root.add<engine::ParticleEmitter>(s);
  });
  // A spectator: a body and a head; the stand colours its first child. Spectators bob up and down
  // out of step (the stand holds about a third of them still).
  world.registerTemplate(kViewerTemplate, [](Object& root) {
    mesh(root, "Shirt", engine::MeshShape::Box, {0, 0.35f, 0}, {0.5f, 0.7f, 0.4f}, glm::vec4(1.0f), false);
    mesh(root, "Head", engine::MeshShape::Sphere, {0, 0.9f, 0}, glm::vec3(0.32f), {0.87f, 0.68f, 0.52f, 1},
         false);
    auto& bob = root.add<game::play::ObstacleManager>();
    bob.ActiveMove = bob.ActiveLimitMove = true;
    bob.LimitMove = 0.12f;
    bob.MoveSpeed = 0.12f;  // 0.6 m/s
    bob.randomTimeToMove = 1.0f;
  });
  world.registerTemplate(kGlassSound, engine::makeSoundTemplate({.clipName = "glass", .volume = 0.9f}));
  registerHazardTemplates(world);
}

void buildOpponent(engine::World& world, Object& root, const game::Opponent& o) {
  glm::vec3 at = root.transform().position() + o.position;
  if (o.kind == "defender") {
    // Standing in the way, facing the ball's way.
    world.instantiate(kDefenderTemplate, at, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), &root);
  } else if (o.kind == "keeper") {
    world.instantiate(kKeeperTemplate, at, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), &root);
  } else if (o.kind == "chaser") {
    world.instantiate(
        [&](Object& spawner) {
          spawner.add<engine::Collider>(engine::Collider::box(o.zone, true));
          auto& h = spawner.add<game::play::AiHandler>();
          h.AiAgent = o.spider ? kSpiderTemplate : kDefenderTemplate;
          h.Speed = o.speed;
          h.spider = o.spider;
        },
        "ChaserZone", at, glm::quat(1, 0, 0, 0), &root);
  } else if (o.kind == "glass_box") {
    world.instantiate(
        [&](Object& box) {
          box.add<engine::MeshRenderer>(
              engine::MeshSettings{engine::MeshShape::Box,
                                   glm::vec3(2.0f * kGlassRadius, 2.2f, 2.0f * kGlassRadius),
                                   {0.70f, 0.88f, 1.0f, 0.35f},
                                   {},
                                   false});
          box.add<engine::Collider>(engine::Collider::sphere(kGlassRadius, true));
          box.add<engine::Collider>(
                 engine::Collider::box(glm::vec3(2.0f * kGlassRadius, 2.2f, 2.0f * kGlassRadius)))
              .setEnabled(false);
          auto& b = box.add<game::play::AiBox>();
          b.breakPossibility = breakPossibility(o.breakChance);
          b.ai = kBoxFigureTemplate;
          b.glassParticles = kGlassTemplate;
          b.glassAudio = kGlassSound;
        },
        "GlassBox", at + glm::vec3(0.0f, kGlassCentre, 0.0f), glm::quat(1, 0, 0, 0), &root);
  }
}

void buildObstacle(engine::World& world, Object& root, const game::Obstacle& o, const SeasonLook& look) {
  const char* name = o.kind == "brick" ? "BrickWall" : o.kind == "block" ? "Block" : "Wall";
  const char* tag = o.kind == "brick" ? "Brick" : o.kind == "block" ? "Defence" : "Wall";
  glm::vec4 colour = o.kind == "brick"   ? glm::vec4(0.7f, 0.35f, 0.2f, 1.0f)
                     : o.kind == "block" ? look.block
                                         : look.wall;
  // Built before it wakes: the mover reads its axis and limits at its first enable.
  world.instantiate(
      [&](Object& piece) {
        piece.setTag(tag);
        piece.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, o.box.size, colour});
        piece.add<engine::Collider>(engine::Collider::box(o.box.size));
        const game::Motion& m = o.motion;
        if (m.type == "none" && o.colours.empty()) return;
        auto& mover = piece.add<game::play::ObstacleManager>();
        mover.ColorRange = o.colours;
        mover.randomTimeToMove = m.delay;
        mover.SelectAxis = m.axis == 'x'   ? game::play::ObstacleManager::EnumAxis::X
                           : m.axis == 'z' ? game::play::ObstacleManager::EnumAxis::Z
                                           : game::play::ObstacleManager::EnumAxis::Y;
        // The mover steps 0.1 x its speed per physics step (50 a second).
        if (m.type == "slide") {
          mover.ActiveMove = mover.ActiveLimitMove = true;
          mover.MoveSpeed = m.speed / 5.0f;
          mover.LimitMove = m.limit;
        } else if (m.type == "spin") {
          mover.ActiveRotate = true;
          mover.RotateSpeed = m.speed / 5.0f;
        } else if (m.type == "swing") {
          mover.ActiveRotate = mover.ActiveLimitRotate = true;
          mover.RotateSpeed = m.speed / 5.0f;
          mover.LimitRotate = m.limit;
          mover.BasicAngel = m.angle;
        } else if (m.type == "grow") {
          mover.ActiveScale = true;
          mover.ScaleSpeed = m.speed / 5.0f;  // a tenth of this per step, 50 steps a second
          mover.MaxScale = m.max;
          mover.ReverseAtMax = m.reverse;
        } else if (m.type == "blink") {
          mover.ActiveHideSystem = true;
          mover.OnTime = m.on;
          mover.OffTime = m.off;
        }
      },
      name, root.transform().position() + o.box.center, glm::quat(1, 0, 0, 0), &root);
}

namespace {

// The final-kick zone painted on the grass from its front edge to the goal line, with a broad
// front edge: a new player sees where "شوت کن!" will come and where the shot still reaches the goal.
void paintFinishZone(Object& root, const game::MapData& map, float top) {
  const game::Volume& zone = map.finish;
  const game::Volume& f = map.field;
  float front = zone.center.z - zone.size.z / 2.0f;
  float back = std::min(zone.center.z + zone.size.z / 2.0f, map.upRights.center.z);
  if (back <= front) return;
  float width = std::min(zone.size.x, f.size.x);
  glm::vec4 paint(1.0f, 0.8f, 0.15f, 0.5f);
  glm::vec4 edge(1.0f, 0.9f, 0.35f, 1.0f);
  constexpr float kEdge = 0.5f;
  mesh(root, "FinishZone", engine::MeshShape::Plane, {zone.center.x, top + 0.008f, (front + back) / 2.0f},
       {width, 1.0f, back - front}, paint, false);
  mesh(root, "ZoneLine", engine::MeshShape::Plane, {zone.center.x, top + 0.012f, front + kEdge / 2.0f},
       {width, 1.0f, kEdge}, edge, false);
}

}  // namespace

void dressMap(Object& root, const game::MapData& map, const SeasonLook& look) {
  const game::Volume& f = map.field;
  float top = f.center.y + f.size.y / 2.0f;
  float nearEnd = f.center.z - f.size.z / 2.0f;
  // Mown stripes across the field, every other one lighter.
  constexpr float kStripe = kStripeLength;
  int stripes = int(f.size.z / kStripe);
  for (int i = 0; i < stripes; i += 2)
    mesh(root, "Stripe", engine::MeshShape::Plane,
         {f.center.x, top + 0.005f, nearEnd + kStripe * (float(i) + 0.5f)}, {f.size.x, 1.0f, kStripe},
         look.stripe, false);
  // White lines: both touch lines, the goal line and the edge of the final-kick zone.
  glm::vec4 white(0.96f, 0.96f, 0.96f, 1.0f);
  constexpr float kLine = 0.14f;
  for (float side : {-1.0f, 1.0f})
    mesh(root, "TouchLine", engine::MeshShape::Plane,
         {f.center.x + side * (f.size.x / 2.0f - kLine), top + 0.01f, f.center.z}, {kLine, 1.0f, f.size.z},
         white, false);
  float goalLine = map.upRights.center.z;
  mesh(root, "GoalLine", engine::MeshShape::Plane, {f.center.x, top + 0.01f, goalLine},
       {f.size.x, 1.0f, kLine}, white, false);
  paintFinishZone(root, map, top);
  mesh(root, "Spot", engine::MeshShape::Cylinder, {map.start.x, top + 0.01f, map.start.z},
       {0.6f, 0.01f, 0.6f}, white, false);

  // Net cords over the goal's back and roof, so the net reads as a net and not as a pane.
  const game::GoalFrame& g = map.upRights;
  constexpr float kNetDepth = 3.5f;  // as deep as the net walls of the goal frame
  constexpr float kCord = 0.04f;
  glm::vec4 cord(0.95f, 0.95f, 0.95f, 0.8f);
  glm::vec3 back = g.center + glm::vec3(0.0f, 0.0f, kNetDepth - 0.06f);
  for (float x = -g.width / 2.0f; x <= g.width / 2.0f + 0.01f; x += 1.0f)
    mesh(root, "NetCord", engine::MeshShape::Box, back + glm::vec3(x, g.height / 2.0f, 0.0f),
         {kCord, g.height, kCord}, cord, false);
  for (float y = 0.5f; y < g.height; y += 0.5f)
    mesh(root, "NetCord", engine::MeshShape::Box, back + glm::vec3(0.0f, y, 0.0f), {g.width, kCord, kCord},
         cord, false);
  for (float x = -g.width / 2.0f; x <= g.width / 2.0f + 0.01f; x += 1.0f)
    mesh(root, "NetCord", engine::MeshShape::Box, g.center + glm::vec3(x, g.height, kNetDepth / 2.0f),
         {kCord, kCord, kNetDepth}, cord, false);

  // Stands along both sides, stepped back and up, with a crowd that fills as the camera nears.
  constexpr int kRows = 4;
  constexpr float kStep = 1.0f;
  float gap = 2.5f;
  for (float side : {-1.0f, 1.0f}) {
    Object& stand = root.addChild(side < 0 ? "StandLeft" : "StandRight");
    float x0 = f.center.x + side * (f.size.x / 2.0f + gap);
    // The stand object sits at the far end, so its crowd stays until the camera has passed the goal.
    float farEnd = f.center.z + f.size.z / 2.0f;
    stand.transform().setLocalPosition({x0, top, farEnd});
    Object& viewers = stand.addChild("Viewers");
    std::vector<glm::vec3> seats;
    for (int r = 0; r < kRows; ++r) {
      float x = side * kStep * float(r);
      float h = kStep * 0.6f * float(r + 1);
      mesh(stand, "Step", engine::MeshShape::Box, {x, h / 2.0f, -f.size.z / 2.0f}, {kStep, h, f.size.z},
           look.stand);
      for (float z = -f.size.z + 1.0f; z < 0.0f; z += 2.0f)
        seats.push_back(stand.transform().position() + glm::vec3(x, h, z));
    }
    auto& crowd = stand.add<game::play::StadiumSeatManager>();
    crowd.ViewrObject = kViewerTemplate;
    crowd.PlatformViewers = &viewers;
    crowd.Distance = 70.0f;
    crowd.Color01 = {look.crowdA};
    crowd.Color02 = {look.crowdB};
    crowd.SeatPos = std::move(seats);
  }
  // Advertising boards between the field and the stands, in the season's colour.
  for (float side : {-1.0f, 1.0f})
    mesh(root, "Board", engine::MeshShape::Box,
         {f.center.x + side * (f.size.x / 2.0f + 1.0f), top + 0.4f, f.center.z}, {0.15f, 0.8f, f.size.z},
         look.block);
}

}  // namespace vandrel::scenes
