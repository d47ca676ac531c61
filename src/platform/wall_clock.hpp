#pragma once
// The calendar clock (Unix seconds, UTC). Every reader of the date and time in the game goes
// through it (world.services().clock), so tests and runs with --now can set it.

#include <cmath>
#include <cstdint>

namespace vandrel::platform {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t nowUnixSeconds() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t nowUnixSeconds() const override;
};

class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(std::int64_t now = 1'767'225'600) : now_(now) {}  // 2026-01-01 00:00 UTC
  std::int64_t nowUnixSeconds() const override { return now_; }
  void set(std::int64_t now) { now_ = now; }
  void advance(std::int64_t seconds) { now_ += seconds; }

 private:
  std::int64_t now_;
};

// Set to a given moment at the start of a run, then running on with the run's own time, which the
// runner hands it after every frame: simulated frames headless, real seconds in the window.
class ScriptedWallClock final : public WallClock {
 public:
  explicit ScriptedWallClock(std::int64_t startUnixSeconds) : start_(startUnixSeconds) {}
  std::int64_t nowUnixSeconds() const override { return start_ + elapsed_; }
  // Whole seconds since the start; a second counts once it has fully passed.
  void setElapsed(double seconds) { elapsed_ = static_cast<std::int64_t>(std::floor(seconds)); }

 private:
  std::int64_t start_;
  std::int64_t elapsed_ = 0;
};

}  // namespace vandrel::platform
