/*
 * Checks the seeded generator: equal seeds repeat a sequence, integer ranges leave out the upper
 * end, and weighted picks follow their weights. Seeds are fixed, so a run gives the same result
 * each time.
 */
#include "base/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace vandrel::base;

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float x = a.range(0.0f, 10.0f);
    EXPECT_EQ(x, b.range(0.0f, 10.0f));
    if (x != c.range(0.0f, 10.0f)) differs = true;
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesItsUpperEnd) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.range(0, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_EQ(r.range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  Random r(9);
  for (int i = 0; i < 5000; ++i) {
    float x = r.range(-1.5f, 2.0f);
    ASSERT_GE(x, -1.5f);
    ASSERT_LE(x, 2.0f);
  }
  EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(Random, WeightedPickFollowsTheWeights) {
  Random r(11);
  std::array<float, 3> w{1.0f, 0.0f, 3.0f};
  std::array<int, 3> counts{};
  for (int i = 0; i < 8000; ++i) ++counts[static_cast<std::size_t>(r.weightedPick(w))];
  EXPECT_EQ(counts[1], 0);
  // Weight 3 out of a total of 4 is 0.75. Over 8000 picks the standard deviation is about 0.005,
  // so 0.03 leaves ample room.
  EXPECT_NEAR(counts[2] / 8000.0, 0.75, 0.03);
  std::array<float, 2> none{0.0f, 0.0f};
  // With no positive weight there is nothing to pick, and -1 says so; callers must test for it
  // before using the result as an index.
  EXPECT_EQ(r.weightedPick(none), -1);
}
