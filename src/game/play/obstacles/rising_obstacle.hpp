#pragma once
// A block that rises out of the ground when the ball (or a wall) reaches its trigger, and sinks
// back `reposDelay` seconds after the attempt ended. The bridges are child triggers that raise it
// in the multiple-obstacle variant. The pro-mode twins behave the same: every ball controller
// reads through the same flags.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

class RisingObstaclesMain : public engine::Component {
 public:
  engine::Handle<engine::Object> ball;
  std::string obstacleTemplate;             // the block to copy (unless nonPrefab)
  engine::Handle<engine::Object> obstacle;  // the block that rises
  float speed = 4.0f;
  float yLimit = 2.0f;
  float obstaclePos = -1.0f;
  float reposDelay = 0.5f;
  bool multipleObstacles = false;
  bool nonPrefab = false;
  bool nonMesh = false;
  bool endOnTriggerEnter = false;

  bool rise = false;
  bool hasRisen = false;
  bool repos = false;
  bool goalKick = false;
  bool activated = false;
  bool triggered = false;
  float originalY = 0.0f;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;

 private:
  BallLink ballLink_;
  void setMoverActive(bool active);
  void setChild0Shown(bool shown);
  void moveBlockTo(float y);
};

// The pro-mode twin.
class RisingObstacle : public RisingObstaclesMain {};

class ColliderBridgeMain : public engine::Component {
 public:
  engine::Handle<engine::Object> ball;
  engine::Handle<engine::Object> parent;  // the rising obstacle's object
  bool triggered = false;
  bool activated = false;
  bool nonMeshObstacles = false;  // react to objects tagged "Wall" instead of the ball

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;

 private:
  BallLink ballLink_;
  RisingObstaclesMain* rising() const;
};

// The pro-mode twin.
class ColliderBridge : public ColliderBridgeMain {};

}  // namespace vandrel::game::play
