#include "scenes/season_dressing.hpp"

#include <cmath>

#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/light.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/play/dressing/lights.hpp"
#include "game/play/dressing/stadium.hpp"
#include "scenes/build_list.hpp"
#include "scenes/map_pieces.hpp"
#include "scenes/play_scene_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

// The level number painted on the grass a little ahead of the start, read from the camera. It sits
// in the middle of one mown stripe, so no stripe edge runs through it, and lies clearly above the
// stripes and lines so far maps' numbers never fight them in depth.
// A dark copy drawn first, a little nearer the camera and to the right, outlines it on light grass.
struct LevelLabel {
  engine::WorldText& text;
  engine::WorldText& shadow;
};

LevelLabel levelLabel(Object& map, const game::MapData& data) {
  constexpr float kHeight = 2.0f;
  constexpr float kLift = 0.05f;  // the stripes lie 0.005 and the lines 0.01 over the grass
  constexpr glm::vec3 kShadowShift{0.10f, -0.01f, -0.13f};
  float top = data.field.center.y + data.field.size.y / 2.0f;
  float nearEnd = data.field.center.z - data.field.size.z / 2.0f;
  float stripe = std::ceil((data.start.z + 2.0f - nearEnd) / kStripeLength);
  float baseline = nearEnd + stripe * kStripeLength + (kStripeLength - kHeight) / 2.0f;
  const glm::vec3 at{data.start.x, top + kLift, baseline};
  // Lying on the grass, its top toward the goal.
  const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  engine::WorldTextSettings s;
  s.height = kHeight;
  Object& shadow = map.addChild("LevelNumberShadow");  // drawn before the number: it comes first
  shadow.transform().setLocalPosition(at + kShadowShift);
  shadow.transform().setLocalRotation(lying);
  s.colour = {0.0f, 0.08f, 0.02f, 0.6f};
  engine::WorldText& under = shadow.add<engine::WorldText>(s);
  Object& o = map.addChild("LevelNumber");
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(lying);
  s.colour = {1.0f, 1.0f, 1.0f, 0.95f};
  return {o.add<engine::WorldText>(s), under};
}

void buildCup(Object& map, const game::MapData& data) {
  Object& holder = map.addChild("FinalCup");
  holder.transform().setLocalPosition(data.upRights.center + glm::vec3(0.0f, 0.0f, 6.0f));
  Object& cup = holder.addChild("Cup");
  glm::vec4 gold(0.95f, 0.78f, 0.20f, 1.0f);
  auto part = [&](const char* name, engine::MeshShape shape, glm::vec3 at, glm::vec3 size) {
    Object& p = cup.addChild(name);
    p.transform().setLocalPosition(at);
    p.add<engine::MeshRenderer>(engine::MeshSettings{shape, size, gold});
  };
  part("Plinth", engine::MeshShape::Box, {0, 0.5f, 0}, {1.6f, 1.0f, 1.6f});
  part("Stem", engine::MeshShape::Cylinder, {0, 1.6f, 0}, {0.4f, 1.2f, 0.4f});
  part("Bowl", engine::MeshShape::Sphere, {0, 2.8f, 0}, glm::vec3(1.6f));
  for (float side : {-1.0f, 1.0f})
    part("Handle", engine::MeshShape::Sphere, {side * 0.9f, 2.9f, 0}, glm::vec3(0.5f));
  holder.add<game::play::StadiumFinalHandler>().Cup = &cup;
}

// Three gold stars over the crossbar, which StarsInMapHandler shows when the map opens and at
// every attempt.
void addStars(Object& map, const game::MapData& data) {
  Object& stars = map.addChild("Stars");
  const game::GoalFrame& g = data.upRights;
  stars.transform().setLocalPosition(g.center + glm::vec3(0.0f, g.height + 1.2f, 0.0f));
  for (float x : {-1.2f, 0.0f, 1.2f}) {
    Object& star = stars.addChild("Star");
    star.transform().setLocalPosition({x, x == 0.0f ? 0.3f : 0.0f, 0.0f});
    star.transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    star.add<engine::MeshRenderer>(engine::MeshSettings{
        engine::MeshShape::Box, {0.6f, 0.6f, 0.15f}, {1.0f, 0.85f, 0.2f, 1.0f}, {}, false});
    star.setActive(false);
  }
  stars.add<game::play::StarsInMapHandler>();
}

}  // namespace

void dressSeason(engine::World& world, const game::SeasonData& data, const std::vector<Object*>& maps,
                 const SeasonLook& look) {
  if (Object* camera = world.find("Main Camera"))
    if (auto* c = camera->get<engine::Camera>()) c->setClearColour(look.sky);
  if (Object* sun = world.find("Sun"))
    if (auto* light = sun->get<engine::Light>()) {
      light->setColour(look.sun);
      light->setIntensity(look.sunIntensity);
    }

  Object& stadium = world.create("Stadium");
  auto& visual = stadium.add<game::play::StadiumVisualHandler>();
  visual.GroundColor = look.pitch;
  visual.WallColor = look.wall;
  if (!maps.empty()) visual.Ground = maps.front()->findChild("Field");
  for (std::size_t i = 0; i < maps.size() && i < data.maps.size(); ++i) {
    LevelLabel label = levelLabel(*maps[i], data.maps[i]);
    visual.MapNumber.push_back(&label.text);
    visual.MapNumberShadow.push_back(&label.shadow);
    // A light over each goal that comes on as the ball nears.
    Object& lamp = maps[i]->addChild("GoalLight");
    lamp.transform().setLocalPosition(data.maps[i].upRights.center + glm::vec3(0.0f, 8.0f, 0.0f));
    lamp.add<engine::Light>(engine::LightSettings{engine::LightType::Point, look.sun, 1.0f, 20.0f, 30.0f});
    lamp.add<game::play::LevelLightHandler>();
    addStars(*maps[i], data.maps[i]);
  }
  // The stadium spot light takes each map's colour a moment after the attempt starts. It hangs
  // high over the ball's spot, its pool reaching from the ball up the pitch, and rides with the
  // camera from map to map.
  Object& spot = world.create("StadiumSpot");
  spot.add<engine::Light>(engine::LightSettings{engine::LightType::Spot, look.sun, 1.0f, 60.0f, 40.0f});
  auto& spots = spot.add<game::play::SpotLightManager>();
  if (Object* camera = world.find("Main Camera")) {
    const glm::vec3 ballSpot = camera->transform().position() - kCameraFromSpot;
    spot.transform().setPosition(ballSpot + glm::vec3(0.0f, 18.0f, -4.0f));
    spot.transform().lookAt(ballSpot + glm::vec3(0.0f, 0.0f, 5.0f));
    spots.spotlightParent = camera;
  }
  for (int i = 0; i < int(maps.size()); ++i) {
    float warm = float(i) / 10.0f;
    spots.mapLight.push_back({glm::vec4(look.sun * (0.9f + 0.1f * warm), 1.0f), 0.8f + 0.04f * float(i), i});
  }
  if (data.season == kSeasonCount && !maps.empty()) buildCup(*maps.back(), data.maps.back());
}

}  // namespace vandrel::scenes
