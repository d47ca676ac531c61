#include "game/play/obstacles/obstacle_manager.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

namespace {
constexpr float kDefaultMaxScale = 30.0f;
// Movement waits until the start delay is this small.
constexpr float kStartWhenDelayBelow = 0.1f;
}  // namespace

float ObstacleManager::foldAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 180.0f) a -= 360.0f;
  return a;
}

glm::vec3 ObstacleManager::axis() const {
  glm::vec3 a(0.0f);
  a[axisIndex()] = 1.0f;
  return a;
}

void ObstacleManager::onEnable() {
  // Maps are hidden and shown again at scene start; the set-up must not add the angle or
  // multiply the scale a second time.
  if (setUpDone_) return;
  setUpDone_ = true;
  setUp();
}

void ObstacleManager::setUp() {
  if (MaxScale == 0.0f) MaxScale = kDefaultMaxScale;
  InstancePos = transform().position()[axisIndex()];
  DefaultScale = transform().localScale()[axisIndex()];
  MaxScale *= DefaultScale;
  SwitchStateT = SwitchStateR = SwitchStateM = SwitchStateS = true;
  base::Random& random = world().random();
  HideTimer = random.range(0.0f, randomTimeToMove);
  MoveTimer = random.range(0.0f, randomTimeToMove);
  if (!ColorRange.empty()) {
    if (auto* mesh = object().get<engine::MeshRenderer>())
      mesh->setMaterialColour(ColorRange[std::size_t(random.range(0, int(ColorRange.size())))]);
  }
  glm::vec3 euler = transform().localEulerAngles();
  euler[axisIndex()] += BasicAngel;
  transform().setLocalEulerAngles(euler);
  LimitAngel = foldAngle(euler[axisIndex()]);
}

void ObstacleManager::setShown(bool shown) {
  setMeshVisible(&object(), shown);
  if (!StayCollider) setCollidersEnabled(&object(), shown);
  HideTimer = 0.0f;
  SwitchStateT = shown;
}

void ObstacleManager::onUpdate() {
  float dt = float(world().time().deltaTime);
  if (ActiveHideSystem) {
    HideTimer += dt;
    if (SwitchStateT && HideTimer >= OnTime)
      setShown(false);
    else if (!SwitchStateT && HideTimer >= OffTime)
      setShown(true);
  }
  if (MoveTimer > 0.0f) MoveTimer = std::max(0.0f, MoveTimer - dt);
}

void ObstacleManager::onFixedUpdate() {
  if (MoveTimer > kStartWhenDelayBelow) return;
  if (ActiveRotate) rotateStep();
  if (ActiveMove) moveStep();
  if (ActiveScale) scaleStep();
}

// The limits turn the motion by its sign, so a speed set negative in the scene still swings.
void ObstacleManager::rotateStep() {
  if (ActiveLimitRotate) {
    if (SwitchStateR && LimitAngel >= BasicAngel + LimitRotate) {
      RotateSpeed = -std::abs(RotateSpeed);
      SwitchStateR = false;
    } else if (!SwitchStateR && LimitAngel <= BasicAngel - LimitRotate) {
      RotateSpeed = std::abs(RotateSpeed);
      SwitchStateR = true;
    }
  }
  float step = RotateSpeed * 0.1f;
  glm::quat turn = glm::angleAxis(glm::radians(step), axis());
  if (WorldSpaceRotate)
    transform().setRotation(turn * transform().rotation());
  else
    transform().setLocalRotation(transform().localRotation() * turn);
  // The angle is tracked rather than read back, since Euler angles read back from a rotation
  // about x flip past 90 degrees.
  LimitAngel = foldAngle(LimitAngel + step);
}

void ObstacleManager::moveStep() {
  if (ActiveLimitMove) {
    float along = transform().position()[axisIndex()];
    if (SwitchStateM && along >= InstancePos + LimitMove) {
      MoveSpeed = -std::abs(MoveSpeed);
      SwitchStateM = false;
    } else if (!SwitchStateM && along <= InstancePos - LimitMove) {
      MoveSpeed = std::abs(MoveSpeed);
      SwitchStateM = true;
    }
  }
  glm::vec3 delta = axis() * MoveSpeed * 0.1f;
  transform().translate(WorldSpaceMove ? delta : transform().rotation() * delta);
}

void ObstacleManager::scaleStep() {
  float step = ScaleSpeed / 10.0f;  // this step's growth, from before any reversal
  glm::vec3 scale = transform().localScale();
  float current = scale[axisIndex()];
  if (current >= MaxScale) {
    if (!ReverseAtMax) {
      ScaleSpeed = 0.0f;
    } else if (SwitchStateS) {
      ScaleSpeed = -ScaleSpeed;
      SwitchStateS = false;
    }
  } else if (ReverseAtMax && !SwitchStateS && current <= DefaultScale) {
    ScaleSpeed = -ScaleSpeed;
    SwitchStateS = true;
  }
  scale[axisIndex()] = current + step;
  transform().setLocalScale(scale);
}

}  // namespace vandrel::game::play
