#pragma once
// The calendar clock (Unix seconds, UTC). Tests and the headless runner set it by hand.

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

}  // namespace vandrel::platform
