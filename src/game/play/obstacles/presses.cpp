/*
 * Runs the walls that close on the ball and the wall that runs up the field. Trigger callbacks
 * mostly just set flags on a PressTrigger or MovingTrigger, whose onUpdate then does the moving,
 * stopping and resetting. Both take their rest positions in onStart, so walls must be in place by
 * then, and both return to them after RePosCalled.
 */
#include "game/play/obstacles/presses.hpp"

#include "engine/core/world.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

engine::Object* PressTrigger::wall(std::size_t i) const {
  return i < object().childCount() ? object().child(i) : nullptr;
}

void PressTrigger::setWallsMoving(bool moving) {
  for (std::size_t i = 0; i < 2; ++i)
    if (engine::Object* w = wall(i))
      if (auto* mover = w->get<ObstacleManager>()) mover->ActiveMove = moving;
}

void PressTrigger::onStart() {
  ball = world().find(kBallObjectName);
  for (std::size_t i = 0; i < 2; ++i) {
    engine::Object* w = wall(i);
    if (!w) continue;
    wallStart_[i] = w->transform().localPosition();
    // Opposite signs make the walls approach only if child 0 starts on the higher side of the
    // mover's axis.
    if (auto* mover = w->get<ObstacleManager>()) mover->MoveSpeed = i == 0 ? -speed : speed;
  }
  startForwardSpeed_ = forwardSpeed;
}

void PressTrigger::onTriggerEnter(engine::Object& other) {
  if (isBall(other)) {
    if (isMoving)
      move = true;
    else
      setWallsMoving(true);
  }
  activated = true;
}

void PressTrigger::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  float dt = float(world().time().deltaTime);
  // Clearing activated below makes this run once per activation; otherwise each frame with
  // RePosCalled set would queue another return.
  if (controller && controller->RePosCalled && activated) {
    forwardSpeed = startForwardSpeed_;
    if (isMoving)
      move = false;
    else
      setWallsMoving(false);
    close = false;
    invoke(reposDelay, [this] {
      for (std::size_t i = 0; i < 2; ++i)
        if (engine::Object* w = wall(i)) w->transform().setLocalPosition(wallStart_[i]);
      gateClosing = false;
    });
    activated = false;
  }
  if (move) {
    // Here all children shift the same way along local x, unlike the close step, which drives the
    // first two in opposite directions.
    for (std::size_t i = 0; i < object().childCount(); ++i) {
      engine::Transform& t = object().child(i)->transform();
      t.setLocalPosition(t.localPosition() + glm::vec3(forwardSpeed * dt, 0, 0));
    }
  }
  if (close) {
    move = false;
    if (engine::Object* w = wall(0)) w->transform().translate({-forwardSpeed * dt, 0, 0});
    if (engine::Object* w = wall(1)) w->transform().translate({forwardSpeed * dt, 0, 0});
    // The timer is started once, so closing lasts about a second: at forwardSpeed 2 each wall
    // travels roughly 2 units.
    if (!gateClosing) {
      gateClosing = true;
      invoke(1.0, [this] { close = false; });
    }
  }
}

void MovingTrigger::onStart() {
  ball = world().find(kBallObjectName);
  start_ = transform().position();
}

void MovingTrigger::onUpdate() {
  if (move) transform().translate({0, 0, speed * float(world().time().deltaTime)});
  BallController* controller = ballLink_.controller(world());
  // LoseDone counts only while the wall is not yet stopped, so a loss sends it back once. Clearing
  // stop matters because the activator resets only stopped; a leftover stop would halt the next
  // run at once.
  if (controller && (controller->RePosCalled || (controller->LoseDone && !stopped))) {
    move = false;
    transform().setPosition(start_);
    stopped = true;
    stop = false;
  }
  if (stop && !stopped) {
    move = false;
    stopped = true;
  }
}

void CloseGate::onTriggerEnter(engine::Object& other) {
  if (accelerator) {
    if (!isBall(other)) return;
    // An explicit target wins over the parent search. Each entry adds again, until PressTrigger
    // restores its starting speed at the reset.
    PressTrigger* p = pressTarget ? pressTarget.get() : object().getInParent<PressTrigger>();
    if (p) p->forwardSpeed += acceleratorAmount;
    return;
  }
  if (!other.compareTag("Wall")) return;
  if (movingTrigger) {
    MovingTrigger* m = movingTriggerTarget ? movingTriggerTarget.get() : other.getInParent<MovingTrigger>();
    if (m) m->stop = true;
  } else if (press) {
    PressTrigger* p = pressTarget ? pressTarget.get() : other.getInParent<PressTrigger>();
    if (p) p->close = true;
  }
}

void MovingTriggerActivator::onTriggerEnter(engine::Object& other) {
  if (!isBall(other)) return;
  movingTrigger.with([](MovingTrigger& m) {
    m.move = true;
    m.stopped = false;
  });
}

}  // namespace vandrel::game::play
