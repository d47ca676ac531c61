/*
 * Tracks the ball between trigger entry and exit, and ends with a dive that leads to the keeper's
 * own replacement. onStart stores the pose and parent that the replacement will need, since the
 * keeper may have moved by then. `BallInArea` gates all of onUpdate, and dive clears it.
 */
#include "game/play/opponents/goal_keeper_ai.hpp"

#include <array>

#include "engine/core/world.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

namespace {
constexpr std::array<const char*, 4> kFlags{"idle", "Left", "Right", "Run"};
}  // namespace

engine::Animator* GoalKeeperAI::animator() const {
  return object().getInChildren<engine::Animator>(true);
}

void GoalKeeperAI::setState(std::string_view flag) {
  engine::Animator* a = animator();
  if (!a) return;
  // Writing all four flags clears the previous one; a name outside the list would leave them all
  // false.
  for (const char* f : kFlags) a->setBool(f, flag == f);
}

void GoalKeeperAI::onStart() {
  setState("idle");
  StartPos = transform().position();
  StartRotation = transform().rotation();
  Parent = object().parent();
}

void GoalKeeperAI::onTriggerEnter(engine::Object& other) {
  if (!isBall(other)) return;
  BallInArea = true;
  BallPos = &other;
  ball = &other;
  if (RunBallSide) setState("Run");
}

void GoalKeeperAI::onTriggerExit(engine::Object& other) {
  if (isBall(other)) BallInArea = false;
}

void GoalKeeperAI::onUpdate() {
  if (!BallInArea) return;
  if (engine::Object* target = BallPos.get()) transform().lookAt(target->transform().position());
  if (RunBallSide) transform().translate(transform().forward() * speed * float(world().time().deltaTime));
  engine::Object* b = ball.get();
  if (!b) {
    RunBallSide = false;
    return;
  }
  // Only the main-mode controller's kicks make it dive; a ball driven by another mode leaves it be.
  auto* controller = b->get<FootBallHandler>();
  // The side comes from the ball's world x, not from where the keeper faces: 0.3 gives "Right",
  // while -0.3 and exactly 0 give "Left".
  if (controller && controller->endShooting) dive(b->transform().position().x > 0.0f);
}

void GoalKeeperAI::dive(bool right) {
  setState(right ? "Right" : "Left");
  BallInArea = false;
  RunBallSide = false;
  invokeRealtime(kReplaceDelay, [this] {
    // The spawn reads this component's own fields, so it comes before the destroy.
    spawn(world(), Goalkeeper, StartPos, StartRotation, Parent.get());
    world().destroy(object());
  });
}

}  // namespace vandrel::game::play
