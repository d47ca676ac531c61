/*
 * Forwards a component's requests to its object and world: enabling goes to the world's refresh,
 * while timers and routines go to its scheduler with the component as owner. That owner is what
 * lets the bulk cancels find them again.
 */
#include "engine/core/component.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace vandrel::engine {

Component::~Component() {
  // Normally out of the passes by now (destroy callbacks ran); a component freed any other way
  // must not stay listed.
  if (inPasses_) object_->world().leavePasses(*this);
}

World& Component::world() const {
  return object_->world();
}
Transform& Component::transform() const {
  return object_->transform();
}

// Setting the same value again does nothing. Outside a world only the flag changes, with no
// refresh.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && object_->inWorld()) world().refreshComponent(*this, object_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const {
  // Reads the notified state, not enabled_, so a component that is switched on but not yet
  // notified still answers false.
  return notifiedEnabled_;
}

TimerId Component::invoke(double delaySeconds, std::function<void()> call) {
  return world().scheduler().addCall(this, Scheduler::Clock::Game, delaySeconds, -1.0, std::move(call));
}

TimerId Component::invokeRealtime(double delaySeconds, std::function<void()> call) {
  return world().scheduler().addCall(this, Scheduler::Clock::Real, delaySeconds, -1.0, std::move(call));
}

TimerId Component::invokeRepeating(double firstDelay, double interval, std::function<void()> call) {
  // A negative interval becomes 0, so it cannot be mistaken for the -1.0 that the one-shot calls
  // pass.
  return world().scheduler().addCall(this, Scheduler::Clock::Game, firstDelay, std::max(0.0, interval),
                                     std::move(call));
}

void Component::cancelInvoke(TimerId id) {
  world().scheduler().cancel(id);
}
void Component::cancelInvokes() {
  world().scheduler().cancelCallsOf(*this);
}

// Returns 0 when the routine is refused.
TimerId Component::startRoutine(Routine routine) {
  // Like any coroutine host, an inactive object cannot start one.
  if (!object_ || !object_->inWorld() || !object_->activeInHierarchy()) return 0;
  return world().scheduler().addRoutine(this, std::move(routine));
}

void Component::stopRoutine(TimerId id) {
  world().scheduler().cancel(id);
}
void Component::stopAllRoutines() {
  world().scheduler().cancelRoutinesOf(*this);
}

}  // namespace vandrel::engine
