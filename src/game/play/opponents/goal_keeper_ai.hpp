#pragma once
// The goalkeeper: its trigger volume is its area. It watches (or runs at) the ball while the ball
// is in the area, dives to the ball's side at a kick of the main-mode ball controller
// (FootBallHandler), and is replaced by a fresh keeper 5 real seconds after the dive. The dive is
// its animator's: the figure's solid shapes ride with the animated model.

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

class GoalKeeperAI : public engine::Component {
 public:
  bool RunBallSide = false;
  float speed = 2.0f;
  bool BallInArea = false;
  engine::Handle<engine::Object> BallPos;
  engine::Handle<engine::Object> ball;
  glm::vec3 StartPos{0.0f};
  glm::quat StartRotation{1, 0, 0, 0};
  engine::Handle<engine::Object> Parent;
  std::string Goalkeeper;  // template of the fresh keeper

  // Real seconds (not slowed by slow motion) from the dive to the fresh keeper.
  static constexpr double kReplaceDelay = 5.0;

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onTriggerExit(engine::Object& other) override;

  // The one animator flag that is true: "idle", "Left", "Right" or "Run".
  void setState(std::string_view flag);

 private:
  void dive(bool right);
  engine::Animator* animator() const;
};

}  // namespace vandrel::game::play
