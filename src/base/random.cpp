/*
 * Maps raw 32-bit draws from the engine to floats, integers and weighted choices, so the same seed
 * and calls repeat the same results.
 */
#include "base/random.hpp"

namespace vandrel::base {

float Random::value() {
  return static_cast<float>(static_cast<double>(next()) / 4294967295.0);
}

float Random::range(float a, float b) {
  return a + (b - a) * value();
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Widening first keeps b - a from overflowing when the ends lie far apart.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  // For a span of 10 the limit is 4294967290, so the six highest draws are thrown again.
  std::uint64_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

int Random::weightedPick(std::span<const float> weights) {
  double total = 0.0;
  for (float w : weights)
    if (w > 0.0f) total += w;
  if (total <= 0.0) return -1;
  double r = static_cast<double>(next()) / 4294967296.0 * total;  // [0, total)
  int last = -1;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0.0f) continue;
    last = static_cast<int>(i);
    if (r < weights[i]) return last;
    r -= weights[i];
  }
  // Reached when rounding in the subtractions leaves r past the final weight; the last positive
  // one is taken.
  return last;
}

}  // namespace vandrel::base
