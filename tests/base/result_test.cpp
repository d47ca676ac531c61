#include "base/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using vandrel::fail;
using vandrel::Result;

namespace {

struct Shape {
  virtual ~Shape() = default;
  virtual int sides() const = 0;
};
struct Square final : Shape {
  int sides() const override { return 4; }
};

Result<std::unique_ptr<Shape>> makeShape(bool works) {
  if (!works) return fail("no shape today");
  return std::make_unique<Square>();  // a derived pointer converts, as a plain return would
}

Result<void> check(int n) {
  if (n < 0) return fail("negative: " + std::to_string(n));
  return vandrel::ok();
}

}  // namespace

// A text is a text: only fail() makes the failing side, even where the value is itself a text.
static_assert(!std::is_convertible_v<const char*, Result<int>>);
static_assert(!std::is_convertible_v<std::string, Result<std::vector<int>>>);
// Result<void> replaces "an error or nothing", where true meant failure: no test as a bool.
static_assert(!std::is_constructible_v<bool, Result<void>>);

TEST(Result, OnlyFailMakesAFailureEvenForTexts) {
  Result<std::string> value = "a value";
  Result<std::string> failure = fail("a failure");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(value.value(), "a value");
  ASSERT_FALSE(failure);
  EXPECT_EQ(failure.error(), "a failure");

  // An absent optional is a value, not a failure.
  Result<std::optional<int>> none = std::nullopt;
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
}

TEST(Result, HoldsMoveOnlyValuesAndHandsThemOut) {
  Result<std::unique_ptr<Shape>> made = makeShape(true);
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)->sides(), 4);
  std::unique_ptr<Shape> taken = std::move(made).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->sides(), 4);

  Result<std::unique_ptr<Shape>> refused = makeShape(false);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "no shape today");

  // Passing a failure on keeps its message.
  auto passOn = [&]() -> Result<int> {
    if (!refused) return fail(refused.error());
    return 0;
  };
  EXPECT_EQ(passOn().error(), "no shape today");
}

TEST(Result, VoidSucceedsOrCarriesItsMessage) {
  EXPECT_TRUE(check(3).ok());
  Result<void> failed = check(-2);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "negative: -2");
}

TEST(ResultDeathTest, ReadingTheSideItDoesNotHoldAsserts) {
#ifdef NDEBUG
  GTEST_SKIP() << "asserts are off in this build";
#else
  EXPECT_DEATH((void)Result<int>(fail("none")).value(), "does not hold");
  EXPECT_DEATH((void)Result<int>(5).error(), "does not hold");
  EXPECT_DEATH((void)check(1).error(), "succeeded");
#endif
}
