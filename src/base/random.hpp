#pragma once
// Seedable random numbers, so that tests and headless runs repeat exactly.

#include <cstdint>
#include <random>
#include <span>

namespace vandrel::base {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void seed(std::uint64_t seed) { engine_.seed(seed); }

  // A float from [a, b]: both ends can come up.
  float range(float a, float b);
  // An integer from [a, b): b never comes up; a when the range is empty.
  int range(int a, int b);
  // A float from [0, 1], both ends included.
  float value();
  // An index drawn with probability proportional to its weight; -1 when all weights are 0.
  int weightedPick(std::span<const float> weights);

 private:
  std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
  std::mt19937 engine_;  // mapped by hand below, so results do not depend on the library
};

}  // namespace vandrel::base
