// A shout's arithmetic: which band a loudness kicks with, and when a shout is over.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/modes/voice/shout_rules.hpp"

using vandrel::game::bandFor;
using vandrel::game::ShootLimit;
using vandrel::game::ShoutPeak;

// Both bounds are exclusive, so 5 and 20 fall in no band, and 10 falls between the first two. 13
// lies in two bands and takes the earlier one, index 1, while 15 is outside that band and goes on
// to index 2.
TEST(VoiceBands, ALoudnessKicksWithTheFirstBandStrictlyHoldingIt) {
  // The second and third bands overlap on (12, 15).
  const std::vector<ShootLimit> bands{{5, 10, 3, 1}, {10, 15, 6, 2}, {12, 20, 9, 3}};
  struct Case {
    float loudness;
    std::optional<std::size_t> band;
  };
  for (Case c : {Case{8, 0},
                 {5, std::nullopt},
                 {10, std::nullopt},
                 {10.5f, 1},
                 {13, 1},
                 {15, 2},
                 {20, std::nullopt},
                 {2, std::nullopt},
                 {0, std::nullopt}})
    EXPECT_EQ(bandFor(bands, c.loudness), c.band) << c.loudness;
  EXPECT_EQ(bandFor({}, 8), std::nullopt);
}

TEST(VoiceShout, TheShoutEndsOnADropFromItsPeakOrAfterSecScream) {
  constexpr double kFrame = 0.1;
  struct Case {
    const char* name;
    std::vector<float> levels;
    float secScream;
    std::optional<float> kick;  // the loudness kicked with, none while still listening
    std::size_t kickFrame;      // the frame (0-based) that kicks
  };
  // In the third case frame 0 starts the clock. Frame 4 is 0.4 s later and still listening; frame
  // 5 is 0.5 s later, past 0.45, and kicks with the peak of 7, not its own level of 4.
  const std::vector<Case> cases{
      {"rise to 8, fall to 2", {2, 5, 8, 2}, 10, 8.0f, 3},
      {"a fall of exactly 5 goes on", {8, 3, 3}, 10, std::nullopt, 0},
      {"within 5 of the peak until SecScream", {6, 4, 7, 5, 3, 4, 6}, 0.45f, 7.0f, 5},
      {"quiet levels never start the clock", {0.5f, 1, 0.8f, 1}, 0.1f, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    ShoutPeak peak;
    std::optional<float> kick;
    std::size_t frame = 0;
    // The increment still runs after the step that kicks, so the kicking frame is frame - 1.
    for (; frame < c.levels.size() && !kick; ++frame) kick = peak.step(c.levels[frame], kFrame, c.secScream);
    EXPECT_EQ(kick, c.kick) << c.name;
    if (c.kick) {
      EXPECT_EQ(frame - 1, c.kickFrame) << c.name;
    }
  }
}

TEST(VoiceShout, TheLevelIsTheMeanMagnitudeTimesTheGain) {
  // The samples alternate in sign, so their plain mean is 0; only the mean magnitude gives 0.125 *
  // 64 = 8. No samples at all must read as silence.
  std::vector<float> samples(256, 0.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 2 ? -0.125f : 0.125f);
  EXPECT_NEAR(vandrel::game::levelOf(samples, 64.0f), 8.0f, 1e-5f);
  EXPECT_FLOAT_EQ(vandrel::game::levelOf({}, 100.0f), 0.0f);

  const glm::vec4 empty{0, 1, 0, 1}, full{1, 0, 0, 1};
  EXPECT_EQ(vandrel::game::barColour(empty, full, 0.5f), glm::vec4(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(vandrel::game::barColour(empty, full, 20.0f / 13.0f), full);  // full at 13 and beyond
}
