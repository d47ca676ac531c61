#pragma once
// Timed routines as C++ coroutines:
//   Routine Door::open() { co_await waitSeconds(2); ...; co_await waitUntil([&] { return shut; }); }
// A routine is started by Component::startRoutine and resumed by the world's scheduler.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace vandrel::engine {

struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime, Condition };
  Kind kind = Kind::NextFrame;
  double until = 0.0;  // for GameTime / RealTime: the clock value to reach
  double seconds = 0.0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr failure;  // what the routine threw; it is done then
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  // Runs the routine up to its next wait; what it throws comes out of here.
  void resume() {
    if (done()) return;
    handle_.resume();
    if (auto failure = std::exchange(handle_.promise().failure, nullptr)) std::rethrow_exception(failure);
  }
  const RoutineWait& wait() const { return handle_.promise().wait; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The awaitable behind every wait: records what the routine waits for; the scheduler fills in
// the clock value to reach when it sees a new wait.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() {
  return {RoutineWait{RoutineWait::Kind::NextFrame, -1.0, 0.0, {}}};
}
inline WaitAwaiter waitSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::GameTime, -1.0, seconds, {}}};
}
inline WaitAwaiter waitRealSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealTime, -1.0, seconds, {}}};
}
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Condition, -1.0, 0.0, std::move(condition)}};
}

}  // namespace vandrel::engine
