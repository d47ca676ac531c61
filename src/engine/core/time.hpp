#pragma once
// The frame clock. Game time is scaled by the global time scale in one place: World::tick.

#include <cstdint>

namespace vandrel::engine {

struct Time {
  static constexpr double kFixedStep = 0.02;  // one physics step, in game seconds

  double deltaTime = 0.0;          // game seconds of this frame (scaled)
  double unscaledDeltaTime = 0.0;  // real seconds of this frame
  double time = 0.0;               // game seconds since start
  double realtime = 0.0;           // real seconds since start
  double fixedDeltaTime = kFixedStep;
  double timeScale = 1.0;
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
  // A long frame (a stall) runs at most this much game time, so physics cannot spiral.
  double maximumDeltaTime = 1.0 / 3.0;
};

}  // namespace vandrel::engine
