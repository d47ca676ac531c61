#pragma once
// The chasing defender's spawner: a trigger volume around the zone the defender guards. It keeps
// one fresh defender per attempt and lets it chase the ball while the ball is in the zone.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

class AiHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> Ball;
  float Speed = 3.0f;
  std::string AiAgent;  // template of the defender
  engine::Handle<engine::Object> CurrentAiAgent;
  int generated = 0;
  bool stay = false;
  bool spiderActivated = false;
  bool spider = false;  // the defender is a spider, animated by its own Spider component

  void onStart() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onTriggerExit(engine::Object& other) override;

 private:
  BallLink ballLink_;
  void createAgent();
  bool freshAndUntouched() const;
  void setAgentAnimator(bool enabled);
  bool freshThisWait_ = false;  // the defender was made during the current generateAgent wait
};

}  // namespace vandrel::game::play
