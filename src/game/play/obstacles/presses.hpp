#pragma once
// Presses and moving triggers of the pro maps: two walls that close on the ball (or a press that
// travels sideways), the gates that close or speed them, and triggers that travel up the field.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

class PressTrigger : public engine::Component {
 public:
  engine::Handle<engine::Object> ball;
  float speed = 2.0f;  // the walls' own speed (their ObstacleManager)
  float reposDelay = 0.5f;
  bool isMoving = false;  // the whole press travels sideways
  float forwardSpeed = 2.0f;
  bool close = false;  // set by a CloseGate

  bool activated = false;
  bool move = false;
  bool gateClosing = false;

  void onStart() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onTriggerEnter(engine::Object& other) override;

 private:
  BallLink ballLink_;
  void setWallsMoving(bool moving);
  engine::Object* wall(std::size_t i) const;
  float halfWidth(std::size_t i) const;
  // The share of these steps (along x) after which the walls' faces meet, when they do.
  std::optional<float> meeting(float step0, float step1) const;
  // Moves the walls by these steps, or only as far as where they meet; returns whether they met.
  bool stepWalls(float step0, float step1);

  glm::vec3 wallStart_[2]{};
  float startForwardSpeed_ = 0.0f;
};

class MovingTrigger : public engine::Component {
 public:
  engine::Handle<engine::Object> ball;
  float speed = 2.0f;
  bool move = false;
  bool stop = false;
  bool stopped = false;

  void onStart() override;
  void onUpdate() override;

 private:
  BallLink ballLink_;
  glm::vec3 start_{0.0f};
};

// A trigger on a press's path: a wall that reaches it closes the press (or stops a moving
// trigger); as an accelerator, the ball passing it speeds the press up.
class CloseGate : public engine::Component {
 public:
  bool press = true;
  bool movingTrigger = false;
  bool accelerator = false;
  float acceleratorAmount = 1.0f;
  // The press or moving trigger it acts on; when unset, the one the entering wall belongs to
  // (or, for an accelerator, the press it belongs to).
  engine::Handle<PressTrigger> pressTarget;
  engine::Handle<MovingTrigger> movingTriggerTarget;

  void onTriggerEnter(engine::Object& other) override;
};

class MovingTriggerActivator : public engine::Component {
 public:
  engine::Handle<MovingTrigger> movingTrigger;
  void onTriggerEnter(engine::Object& other) override;
};

}  // namespace vandrel::game::play
