/*
 * Runs delayed calls and coroutines on behalf of their owning components. Each tick starts a new
 * pass, runs the due calls first and then the routines whose wait is over. User code may add or
 * cancel entries while it runs, so additions go to the end of the vectors and cancellations only
 * set a flag. sweep erases the flagged and finished entries once depth_ is back to 0, which keeps
 * indices valid throughout a pass.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"

namespace vandrel::engine {

Scheduler::~Scheduler() = default;

TimerId Scheduler::addCall(Handle<Component> owner, Clock clock, double delay, double interval,
                           std::function<void()> call) {
  // Ids start at 1, which leaves 0 free for addRoutine to return when given no routine.
  TimerId id = nextId_++;
  calls_.push_back(
      Call{id, owner, clock, now(clock) + std::max(0.0, delay), interval, std::move(call), pass_});
  return id;
}

TimerId Scheduler::addRoutine(Handle<Component> owner, Routine routine) {
  if (!routine.valid()) return 0;
  TimerId id = nextId_++;
  routines_.push_back(RoutineEntry{id, owner, std::move(routine), pass_});
  // Raised during the first run so that a routine cancelling itself is only marked, and its
  // coroutine frame is not destroyed while executing.
  ++depth_;
  runRoutine(routines_.size() - 1);
  --depth_;
  if (depth_ == 0) sweep();
  return id;
}

void Scheduler::cancel(TimerId id) {
  for (auto& c : calls_)
    if (c.id == id) c.cancelled = true;
  for (auto& r : routines_)
    if (r.id == id) r.cancelled = true;
  if (depth_ == 0) sweep();
}

void Scheduler::cancelCallsOf(const Component& owner) {
  Handle<Component> h(&owner);
  for (auto& c : calls_)
    if (c.owner == h) c.cancelled = true;
  if (depth_ == 0) sweep();
}

void Scheduler::cancelRoutinesOf(const Component& owner) {
  Handle<Component> h(&owner);
  for (auto& r : routines_)
    if (r.owner == h) r.cancelled = true;
  if (depth_ == 0) sweep();
}

bool Scheduler::ownerGone(const Handle<Component>& owner) const {
  const Component* c = owner.get();
  return !c || c->object().destroying();
}

void Scheduler::armWait(RoutineEntry& entry) {
  if (entry.routine.done()) return;
  auto& wait = entry.routine.handle().promise().wait;
  // A new wait arrives with until at -1, and arming it makes the value non-negative, so the
  // deadline is set once. waitSeconds(2) reached at game time 10 gives 12.
  if (wait.until >= 0.0) return;
  if (wait.kind == RoutineWait::Kind::GameTime) wait.until = time_.time + wait.seconds;
  if (wait.kind == RoutineWait::Kind::RealTime) wait.until = time_.realtime + wait.seconds;
  if (wait.kind == RoutineWait::Kind::NextFrame || wait.kind == RoutineWait::Kind::Condition)
    wait.until = 0.0;
}

bool Scheduler::ready(const RoutineEntry& entry) const {
  // Stops a routine from running twice in one pass, including one started by a call earlier in the
  // same tick.
  if (entry.lastRunPass >= pass_) return false;
  const RoutineWait& wait = entry.routine.wait();
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameTime:
      return time_.time >= wait.until;
    case RoutineWait::Kind::RealTime:
      return time_.realtime >= wait.until;
    case RoutineWait::Kind::Condition:
      return !wait.condition || wait.condition();
  }
  return true;
}

void Scheduler::runRoutine(std::size_t index) {
  routines_[index].lastRunPass = pass_;
  // Copy what is needed: the routine may start others and move the vector.
  Routine::Handle h = routines_[index].routine.handle();
  Handle<Component> owner = routines_[index].owner;
  guarded(owner.get(), "a routine", [&] {
    h.resume();
    if (auto failure = std::exchange(h.promise().failure, nullptr)) std::rethrow_exception(failure);
  });
  // Looked up by index again, because the routine may have started others and reallocated the
  // vector. A routine that threw is done by now, so it is not armed.
  armWait(routines_[index]);
}

void Scheduler::tick() {
  ++pass_;
  ++depth_;
  // The count is fixed up front, so entries appended during the loop are not visited. addedPass
  // covers calls added before this loop in the same pass.
  for (std::size_t i = 0, n = calls_.size(); i < n; ++i) {
    if (calls_[i].cancelled || calls_[i].addedPass >= pass_) continue;
    if (ownerGone(calls_[i].owner)) {
      calls_[i].cancelled = true;
      continue;
    }
    if (now(calls_[i].clock) < calls_[i].due) continue;
    auto call = calls_[i].call;  // the call may add calls and move the vector
    if (calls_[i].interval < 0.0) {
      calls_[i].cancelled = true;
    } else {
      double interval = calls_[i].interval;
      // Due at 1.0 with interval 0.5 and run at 1.7, a call is next due at 1.5, so it runs again
      // on the next tick: missed repeats are caught up one per tick. Interval 0 runs on every
      // tick.
      calls_[i].due = interval > 0.0 ? calls_[i].due + interval : now(calls_[i].clock);
    }
    // The entry is reached by index after the call returns, and a false result from guarded ends a
    // repeating call.
    if (!guarded(calls_[i].owner.get(), "a delayed call", call)) calls_[i].cancelled = true;
  }
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    auto& r = routines_[i];
    if (r.cancelled) continue;
    if (ownerGone(r.owner)) {
      r.cancelled = true;
      continue;
    }
    if (r.routine.done()) continue;
    // A waitUntil condition is the routine's own code, guarded like the rest of it.
    bool due = false;
    Component* owner = r.owner.get();
    if (!guarded(owner, "a routine's wait condition", [&] { due = ready(routines_[i]); }))
      routines_[i].cancelled = true;
    else if (due)
      runRoutine(i);
  }
  --depth_;
  if (depth_ == 0) sweep();
}

void Scheduler::sweep() {
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  std::erase_if(routines_, [](const RoutineEntry& r) { return r.cancelled || r.routine.done(); });
}

std::size_t Scheduler::callCount() const {
  return std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; });
}

std::size_t Scheduler::routineCount() const {
  return std::count_if(routines_.begin(), routines_.end(),
                       [](const RoutineEntry& r) { return !r.cancelled && !r.routine.done(); });
}

}  // namespace vandrel::engine
