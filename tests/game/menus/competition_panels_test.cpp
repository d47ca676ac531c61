// The tournament and cup panels' own rules: the countdown texts, the resend timer's text, the
// typed digits sent to the server, the reward report's cup prizes.

#include <gtest/gtest.h>

#include "game/menus/cup/boniad_cup.hpp"
#include "game/menus/tournament/reward_report.hpp"
#include "game/menus/tournament/tournament_panel.hpp"

using namespace vandrel;
using game::BoniadCup;
using game::UITournamentPanel;

TEST(TournamentCountdown, ShowsWholePartsWithoutLeadingZerosAndZerosOnceOver) {
  const struct {
    double seconds;
    std::vector<std::string> texts;
  } cases[] = {
      {1 * 86400 + 2 * 3600 + 3 * 60 + 4, {"1", "2", "3", "4"}},
      {6 * 86400 + 23 * 3600 + 59 * 60 + 36.7, {"6", "23", "59", "36"}},
      {59.0, {"0", "0", "0", "59"}},
      {0.4, {"0", "0", "0", "0"}},       // under a second, still running
      {-1.0, {"00", "00", "00", "00"}},  // ended a second ago
  };
  for (const auto& c : cases)
    EXPECT_EQ(UITournamentPanel::countdownTexts(base::TimeSpan{c.seconds}), c.texts) << c.seconds;
}

TEST(CupResendTimer, ReadsAsMinutesAndSeconds) {
  EXPECT_EQ(BoniadCup::timerText(119.4f), "01:59");
  EXPECT_EQ(BoniadCup::timerText(120.0f), "02:00");
  EXPECT_EQ(BoniadCup::timerText(0.5f), "00:00");
}

TEST(CupPhoneEntry, PersianAndArabicDigitsReachTheServerAsAscii) {
  EXPECT_EQ(BoniadCup::asciiDigits("۰۹۱۲۳۴۵۶۷۸۹"), "09123456789");
  EXPECT_EQ(BoniadCup::asciiDigits("٠٩12"), "0912");
}

TEST(RewardReport, OnlyTheFirstThreeCupPlacesHaveAPhysicalPrize) {
  EXPECT_STREQ(game::tournamentRewardReport::cupPrizeOf("1"), "ساعت هوشمند");
  EXPECT_STREQ(game::tournamentRewardReport::cupPrizeOf("3"), "شارژر همراه");
  EXPECT_EQ(game::tournamentRewardReport::cupPrizeOf("4"), nullptr);
  EXPECT_EQ(game::tournamentRewardReport::cupPrizeOf("x"), nullptr);
}
