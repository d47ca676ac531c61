#pragma once
// The small components of the record course's sections: the chasing defender, a colour and a
// speed drawn per section, a random piece, and the billboards with the leaders' names.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game {

// A defender spawner (a trigger volume): a fresh defender at every attempt that runs at the ball
// while the ball is inside the volume.
class RecAiHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> Ball;
  float Speed = 2.0f;
  std::string AiAgent;  // template of the defender
  engine::Handle<engine::Object> CurrentAiAgent;
  int generated = 0;  // 0 before the first spawn, 1 after a spawn, 2 during a re-spawn

  void onStart() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onTriggerExit(engine::Object& other) override;

 private:
  void spawnAgent();
  void setAnimation(bool on);
  BallLink ballLink_;
  bool inside_ = false;
};

// Paints every object of `Objects` in one colour of `RanColor`, drawn when the section starts.
class RecRandomColors : public engine::Component {
 public:
  std::vector<glm::vec4> RanColor;
  std::vector<engine::Handle<engine::Object>> Objects;
  void onStart() override;
};

// Draws one move speed and one turn speed per section and gives them to the movers listed.
class RecRandomTransform : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> Moving;
  float minMoveSpeed = 1.0f, maxMoveSpeed = 2.0f;
  std::vector<engine::Handle<engine::Object>> Rotating;
  float minRotateSpeed = 10.0f, maxRotateSpeed = 20.0f;
  void onStart() override;
};

// Places one of `map` (template names), drawn when it starts, at its own place as its child.
class RandomLevelGen : public engine::Component {
 public:
  std::vector<std::string> map;
  void onStart() override;
};

// The billboard beside the course: the first three places of the scene's competition.
class recbillbord : public engine::Component {
 public:
  engine::Handle<engine::WorldText> rank1, rank2, rank3;
  void onUpdate() override;
};

}  // namespace vandrel::game
