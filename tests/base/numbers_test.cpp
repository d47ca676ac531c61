/*
 * Checks how numbers become texts and texts become numbers. Display texts round ties away from
 * zero, while roundHalfEven is a separate rule; parsing yields nothing unless the whole text is a
 * number.
 */
#include "base/numbers.hpp"

#include <gtest/gtest.h>

using namespace vandrel::base;

TEST(Numbers, FixedTextsRoundHalfAwayFromZeroWithoutNegativeZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{2.5, 0, "3"},  {-2.5, 0, "-3"},    {1234567.4, 0, "1234567"},
               {-0.4, 0, "0"}, {0.125, 2, "0.13"}, {3.0, 1, "3.0"}};
  // 0.125 is exact in binary, so it is a real tie and must give 0.13; -0.4 rounds to zero and must
  // lose its sign.
  for (const Case& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
  EXPECT_EQ(formatF0(99.5), "100");
}

TEST(Numbers, HalfEvenRounding) {
  // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. 2.6 is no tie and rounds as
  // usual.
  EXPECT_EQ(roundHalfEven(2.5), 2.0);
  EXPECT_EQ(roundHalfEven(3.5), 4.0);
  EXPECT_EQ(roundHalfEven(-2.5), -2.0);
  EXPECT_EQ(roundHalfEven(2.6), 3.0);
}

TEST(Numbers, ParsingTakesWholeInvariantTextsOnly) {
  EXPECT_EQ(parseInteger(" 42 "), 42);
  EXPECT_EQ(parseInteger("-7"), -7);
  EXPECT_EQ(parseInteger("+7"), 7);
  EXPECT_FALSE(parseInteger("4x"));
  EXPECT_FALSE(parseInteger(""));
  EXPECT_FALSE(parseInteger("۴۲"));  // Persian digits are display only
  EXPECT_DOUBLE_EQ(*parseDecimal("0.5"), 0.5);
  EXPECT_FALSE(parseDecimal("0,5"));
  EXPECT_FALSE(parseDecimal("nan"));
  EXPECT_EQ(formatInvariant(0.5), "0.5");
}

TEST(Numbers, PersianDigitsForDisplay) {
  EXPECT_EQ(persianDigits("Season 10: -3.5"), "Season ۱۰: -۳.۵");
  EXPECT_EQ(persianDigits(""), "");
}
