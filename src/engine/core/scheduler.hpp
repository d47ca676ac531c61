#pragma once
// Delayed calls, repeating calls and timed routines, each owned by a component.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"

namespace vandrel::engine {

class Component;
using TimerId = std::uint64_t;

class Scheduler {
 public:
  enum class Clock { Game, Real };

  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // interval < 0: a single call. A repeating call's next time is its last due time plus the
  // interval, so the overshoot of a late frame is carried forward.
  TimerId addCall(Handle<Component> owner, Clock clock, double delay, double interval,
                  std::function<void()> call);
  // Runs the routine at once up to its first wait.
  TimerId addRoutine(Handle<Component> owner, Routine routine);

  void cancel(TimerId id);
  void cancelCallsOf(const Component& owner);
  void cancelRoutinesOf(const Component& owner);

  // Runs due calls and resumable routines. Anything added during the pass waits for the next one.
  void tick();

  std::size_t callCount() const;
  std::size_t routineCount() const;

 private:
  struct Call {
    TimerId id;
    Handle<Component> owner;
    Clock clock;
    double due;
    double interval;
    std::function<void()> call;
    std::uint64_t addedPass;
    bool cancelled = false;
  };
  struct RoutineEntry {
    TimerId id;
    Handle<Component> owner;
    Routine routine;
    std::uint64_t lastRunPass;
    bool cancelled = false;
  };

  double now(Clock clock) const { return clock == Clock::Game ? time_.time : time_.realtime; }
  void armWait(RoutineEntry& entry);
  bool ready(const RoutineEntry& entry) const;
  bool ownerGone(const Handle<Component>& owner) const;
  void runRoutine(std::size_t index);
  void sweep();

  const Time& time_;
  std::vector<Call> calls_;
  std::vector<RoutineEntry> routines_;
  TimerId nextId_ = 1;
  std::uint64_t pass_ = 1;
  int depth_ = 0;  // inside a pass or a routine's first run: entries are only marked, never erased
};

}  // namespace vandrel::engine
