#pragma once
// Lights of the season scenes: the per-map colour of a spot light, and lights that come on as the
// ball approaches.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

struct levelLight {
  glm::vec4 Color{1.0f};
  float intensity = 1.0f;
  int mapNumber = 0;
};

class SpotLightManager : public engine::Component {
 public:
  std::vector<levelLight> mapLight;
  engine::Handle<engine::Object> ball;
  engine::Handle<engine::Object> spotlightParent;
  bool CheckLevel = false;

  static constexpr double kApplyDelay = 1.5;

  void onStart() override;
  void onUpdate() override;

 private:
  void applyMapLight();
};

class LevelLightHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> playerBall;
  bool LightOn = false;

  // The light is on while the ball is at most this far before it (or past it).
  static constexpr float kReach = 25.0f;

  void onStart() override;
  void onUpdate() override;
};

}  // namespace vandrel::game::play
