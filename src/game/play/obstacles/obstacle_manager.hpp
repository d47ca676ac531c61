#pragma once
// The generic mover of the maps: turns, slides, grows or blinks along one axis, after a random
// start delay. Rising obstacles and presses switch its movement on and off.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace vandrel::game::play {

class ObstacleManager : public engine::Component {
 public:
  enum class EnumAxis { X = 0, Y = 1, Z = 2 };

  std::vector<glm::vec4> ColorRange;
  EnumAxis SelectAxis = EnumAxis::Y;
  float BasicAngel = 0.0f;
  float randomTimeToMove = 0.0f;
  float MoveTimer = 0.0f;

  bool ActiveRotate = false;
  float RotateSpeed = 10.0f;  // 0.1 x this, degrees per physics step
  bool WorldSpaceRotate = false;

  bool ActiveMove = false;
  float MoveSpeed = 1.0f;  // 0.1 x this, units per physics step
  bool WorldSpaceMove = true;

  bool ActiveScale = false;
  float ScaleSpeed = 0.1f;  // a tenth of this per physics step
  float MaxScale = 0.0f;    // factor of the start scale; 30 when left 0
  bool ReverseAtMax = false;
  float DefaultScale = 1.0f;

  bool ActiveLimitRotate = false;
  float LimitRotate = 45.0f;
  bool ActiveLimitMove = false;
  float LimitMove = 2.0f;
  float InstancePos = 0.0f;

  bool ActiveHideSystem = false;
  float OnTime = 1.0f;
  float OffTime = 1.0f;
  bool StayCollider = false;
  float HideTimer = 0.0f;
  float LimitAngel = 0.0f;

  bool SwitchStateT = true;  // visible
  bool SwitchStateR = true;  // rotating toward the upper limit
  bool SwitchStateM = true;  // moving toward the upper limit
  bool SwitchStateS = true;  // growing

  // An angle in degrees folded so that angles of 180 or more lose 360.
  static float foldAngle(float degrees);

  void onEnable() override;
  void onUpdate() override;
  void onFixedUpdate() override;

 private:
  void setUp();
  void setShown(bool shown);
  void rotateStep();
  void moveStep();
  void scaleStep();
  glm::vec3 axis() const;
  int axisIndex() const { return int(SelectAxis); }

  bool setUpDone_ = false;
};

}  // namespace vandrel::game::play
