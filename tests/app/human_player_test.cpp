// The human models of the level tool: a steady rhythm with a tenth of jitter, and the hint
// player's extra tap in the very frame "شوت کن!" first shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/map_trial.hpp"

using vandrel::app::HumanPlayer;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The frames a player taps in over `frames` frames; the hint shows from frame `hintFrom` on
// (never when negative).
std::vector<int> tapFrames(HumanPlayer player, int frames, int hintFrom = -1) {
  std::vector<int> taps;
  for (int f = 0; f < frames; ++f)
    if (player.tapThisFrame(kFrame, hintFrom >= 0 && f >= hintFrom)) taps.push_back(f);
  return taps;
}

}  // namespace

TEST(HumanPlayer, TapsAtItsRhythmWithinATenthEitherWayAndNotLikeAClock) {
  for (double rhythm : {0.4, 0.8, 1.2}) {
    std::vector<int> taps = tapFrames(HumanPlayer(HumanPlayer::Kind::Steady, rhythm, 7), 60 * 60);
    ASSERT_GT(taps.size(), 40u) << rhythm;
    EXPECT_NEAR(taps.front() * kFrame, rhythm, rhythm * 0.1 + kFrame) << rhythm;
    bool varied = false;
    for (std::size_t i = 1; i < taps.size(); ++i) {
      double gap = (taps[i] - taps[i - 1]) * kFrame;
      EXPECT_NEAR(gap, rhythm, rhythm * HumanPlayer::kJitter + kFrame) << rhythm << " tap " << i;
      varied = varied || taps[i] - taps[i - 1] != taps[1] - taps[0];
    }
    EXPECT_TRUE(varied) << rhythm;
  }
  EXPECT_EQ(tapFrames(HumanPlayer(HumanPlayer::Kind::Steady, 0.6, 3), 600),
            tapFrames(HumanPlayer(HumanPlayer::Kind::Steady, 0.6, 3), 600))
      << "the same seed, the same taps";
}

TEST(HumanPlayer, OnlyTheHintPlayerTapsOnceInTheFrameTheHintShows) {
  const int hintFrom = 100;  // held on screen from here to the end
  std::vector<int> steady = tapFrames(HumanPlayer(HumanPlayer::Kind::Steady, 1.0, 5), 400, hintFrom);
  std::vector<int> hint = tapFrames(HumanPlayer(HumanPlayer::Kind::Hint, 1.0, 5), 400, hintFrom);
  ASSERT_EQ(std::count(steady.begin(), steady.end(), hintFrom), 0) << "pick a frame off the rhythm";
  std::vector<int> expected = steady;
  expected.insert(std::lower_bound(expected.begin(), expected.end(), hintFrom), hintFrom);
  EXPECT_EQ(hint, expected) << "one extra tap, the rhythm kept";

  // Shown again after it went away: one more tap each time.
  HumanPlayer player(HumanPlayer::Kind::Hint, 100.0, 5);
  std::vector<int> taps;
  for (int f = 0; f < 300; ++f)
    if (player.tapThisFrame(kFrame, (f >= 10 && f < 50) || f >= 200)) taps.push_back(f);
  EXPECT_EQ(taps, (std::vector<int>{10, 200}));
}
