#pragma once
// The ball follower on the main camera, and a development camera that orbits the ball.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

class CameraHandler : public engine::Component {
 public:
  enum class EnumAxis {
    XAxisPosition = 0,
    YAxisPosition = 1,
    ZAxisPosition = 2,
    XYPosition = 3,
    XZPosition = 4,
    XYZPosition = 5,
  };

  engine::Handle<engine::Object> Player;  // the object tagged "Player" when unset
  glm::vec3 Offset{0.0f};
  engine::Handle<engine::Object> JustLook;
  bool FollowPosition = true;
  bool FollowAndLook = false;
  float FollowSpeed = 2.0f;
  float LookSpeed = 2.0f;
  bool _2d = false;
  float Xoffset = 1.0f;
  EnumAxis FollowMode = EnumAxis::XYZPosition;
  bool Lerp = false;  // written by the ball controllers
  float LerpSpeed = 0.1f;

  void onStart() override;
  void onFixedUpdate() override;

 private:
  void followPosition(const engine::Object& player);
  void followAndLook(const engine::Object& player, float dt);
};

class CameraHandlerHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> Player;
  engine::Handle<engine::Object> JustLook;
  float rotationSpeed = 30.0f;  // degrees per second
  float radius = 10.0f;
  float radiusSpeed = 0.5f;
  // The orbit key (G on a keyboard) is held; the window sets it.
  bool orbitKeyHeld = false;

  void onUpdate() override;

 private:
  void look();
};

}  // namespace vandrel::game::play
