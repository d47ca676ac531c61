// The out-of-balls panel's numbers: the season bands and the cool-down clock.

#include <gtest/gtest.h>

#include "game/menus/play_stops/play_stops.hpp"

using namespace vandrel;

// Calls two free functions with fixed inputs and compares their results, with no world or stored
// state involved.
TEST(SeasonBands, GiveTheVideoAndFreeBallsOfEachSeason) {
  struct Case {
    int season, video, free;
  };
  // The seasons sit on both sides of each band edge, such as 10 and 11. Season 100 is a single
  // exception: 101 returns to the values of 99.
  for (const Case& c : {Case{1, 12, 5}, Case{10, 12, 5}, Case{11, 15, 6}, Case{15, 15, 6}, Case{16, 17, 7},
                        Case{25, 17, 7}, Case{26, 20, 8}, Case{45, 20, 8}, Case{46, 23, 9}, Case{65, 23, 9},
                        Case{66, 27, 10}, Case{99, 27, 10}, Case{100, 50, 10}, Case{101, 27, 10}}) {
    game::SeasonBand band = game::seasonBand(c.season);
    EXPECT_EQ(band.videoBalls, c.video) << "season " << c.season;
    EXPECT_EQ(band.freeBalls, c.free) << "season " << c.season;
  }
}

TEST(CoolDownClock, ShowsHoursMinutesAndSecondsWithoutLeadingZerosUntilTheEndHasPassed) {
  EXPECT_EQ(game::coolDownClock({3600}), "1:0:0");
  EXPECT_EQ(game::coolDownClock({7 * 60 + 5}), "0:7:5");
  EXPECT_EQ(game::coolDownClock({0}), "0:0:0") << "the end itself has not passed yet";
  // An empty optional, not a text of zeros, tells the caller that the time is over.
  EXPECT_EQ(game::coolDownClock({-1}), std::nullopt);
  EXPECT_EQ(game::coolDownClock({-3 * 3600.0}), std::nullopt);
}
