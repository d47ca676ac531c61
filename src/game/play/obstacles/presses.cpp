/*
 * Closes two walls on each other along x, slides whole presses sideways, and moves triggers up the
 * field, each switched by trigger volumes and sent back to its start with the attempt. Trigger
 * callbacks mostly set flags or speeds, and the update methods act on them. A press closes either
 * through its walls' movers, checked on physics steps, or through a gate's flag, stepped per
 * frame; both paths use the same contact calculation. Start positions and speed are recorded in
 * onStart, before any reset needs them.
 */
#include "game/play/obstacles/presses.hpp"

#include <cmath>
#include <optional>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

engine::Object* PressTrigger::wall(std::size_t i) const {
  return i < object().childCount() ? object().child(i) : nullptr;
}

// A missing or trigger collider counts as zero width, so contact is then measured from the wall's
// centre. The absolute scale keeps a mirrored wall's width positive.
float PressTrigger::halfWidth(std::size_t i) const {
  engine::Object* w = wall(i);
  engine::Collider* c = w ? w->get<engine::Collider>() : nullptr;
  if (!c || c->isTrigger()) return 0.0f;
  return c->settings().size.x * std::abs(w->transform().localScale().x) / 2.0f;
}

std::optional<float> PressTrigger::meeting(float step0, float step1) const {
  engine::Object* w0 = wall(0);
  engine::Object* w1 = wall(1);
  if (!w0 || !w1) return std::nullopt;
  // Which side of the other each wall started on, and how far apart their faces are now.
  float side = wallStart_[0].x >= wallStart_[1].x ? 1.0f : -1.0f;
  float gap = (w0->transform().localPosition().x - w1->transform().localPosition().x) * side - halfWidth(0) -
              halfWidth(1);
  // Positive only when the steps bring the walls nearer. The test below also rejects zero, as when
  // no time passes, so the division is never by zero.
  float closing = (step1 - step0) * side;
  if (!(closing > 0.0f) || gap - closing > 0.0f) return std::nullopt;
  // Walls at 0.6 and -0.6, each 1 wide, leave a gap of 0.2; steps of -0.2 and 0.2 close 0.4, so
  // the share is 0.5 and they stop at 0.5 and -0.5.
  return gap / closing;  // below 0 when they already overlap: back to touching
}

// Both steps are scaled by one share, which keeps their ratio. Once the walls touch, the share is
// 0, so repeated calls hold them there.
bool PressTrigger::stepWalls(float step0, float step1) {
  std::optional<float> met = meeting(step0, step1);
  float share = met.value_or(1.0f);
  for (std::size_t i = 0; i < 2; ++i)
    if (engine::Object* w = wall(i)) w->transform().translate({(i == 0 ? step0 : step1) * share, 0, 0});
  return met.has_value();
}

// The walls' movers close the press; where the walls meet they stop, and stay shut until the
// attempt ends (they used to slide on through each other). The check looks at the next step, so
// no step carries them past, whether the movers run before or after it.
void PressTrigger::onFixedUpdate() {
  engine::Object* w0 = wall(0);
  engine::Object* w1 = wall(1);
  auto* m0 = w0 ? w0->get<ObstacleManager>() : nullptr;
  auto* m1 = w1 ? w1->get<ObstacleManager>() : nullptr;
  if (!m0 || !m1 || !m0->ActiveMove || !m1->ActiveMove) return;
  float step0 = m0->MoveSpeed * 0.1f, step1 = m1->MoveSpeed * 0.1f;
  if (!meeting(step0, step1)) return;  // the movers take this step
  stepWalls(step0, step1);
  m0->ActiveMove = m1->ActiveMove = false;  // shut: left where they touch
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
    // The signs are opposite, so with a positive speed meeting() sees the walls closing only if
    // wall 0 starts at no smaller x than wall 1.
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
  if (controller && controller->RePosCalled && activated) {
    forwardSpeed = startForwardSpeed_;
    if (isMoving)
      move = false;
    else
      setWallsMoving(false);
    close = false;
    // The walls wait for the delay, but `close` is cleared at once so that they aren't stepped
    // meanwhile.
    invoke(reposDelay, [this] {
      for (std::size_t i = 0; i < 2; ++i)
        if (engine::Object* w = wall(i)) w->transform().setLocalPosition(wallStart_[i]);
      gateClosing = false;
    });
    // Makes the reset run once per activation, even if RePosCalled stays true for several frames.
    activated = false;
  }
  if (move) {
    // Every child gets the same shift, so the gap between the walls doesn't change.
    for (std::size_t i = 0; i < object().childCount(); ++i) {
      engine::Transform& t = object().child(i)->transform();
      t.setLocalPosition(t.localPosition() + glm::vec3(forwardSpeed * dt, 0, 0));
    }
  }
  if (close) {
    move = false;
    stepWalls(-forwardSpeed * dt, forwardSpeed * dt);
    // Starts the one-second closing period once, not on every frame; the flag holds until the
    // walls are put back.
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
  // A loss sends it back only if it isn't already stopped, so one halted by a gate stays put until
  // RePosCalled.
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
    PressTrigger* p = pressTarget ? pressTarget.get() : object().getInParent<PressTrigger>();
    // Adds up with each pass, 2 to 3 to 4 by default, until the press resets; the raised speed
    // also applies when a gate closes the walls.
    if (p) p->forwardSpeed += acceleratorAmount;
    return;
  }
  if (!other.compareTag("Wall")) return;
  // Tested first because `press` is true by default.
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
    // Cleared so that a gate or a loss can stop this new run.
    m.stopped = false;
  });
}

}  // namespace vandrel::game::play
