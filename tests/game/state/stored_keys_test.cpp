// The key table: stored names and types that stored data depends on, the ranges a read brings
// numbers into, the additions that cannot overflow, and the keys that only the tag rule writes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/scene3d/graphics_quality.hpp"
#include "game/state/integrity.hpp"
#include "game/state/key_types.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"
#include "platform/memory_prefs_store.hpp"

using namespace vandrel;
using game::KeyType;
using game::Prefs;
namespace keys = game::keys;

namespace {

// The extremes of a stored 32-bit integer: any step past them would overflow, so they show whether
// a read or an addition limits its value first.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A plain write compiles for a plain key only: the values of the tag rule and their tags have none.
template <typename K, typename V>
concept PlainlyWritable = requires(const Prefs& p, const K& key, const V& value) {
  // This is never run, only checked for being well formed. The concept turns false only if `set`
  // rejects a key through its signature or constraints; an error inside the body of `set` would
  // not be seen here.
  p.set(key, value);
};
static_assert(PlainlyWritable<decltype(keys::Season), int>);
static_assert(PlainlyWritable<decltype(keys::country), const char*>);
// A plain write of Balls would leave the tag under "encod1" belonging to the old count. Such
// values go through functions like `addBalls`, which store the value and its tag together.
static_assert(!PlainlyWritable<decltype(keys::Balls), int>);
static_assert(!PlainlyWritable<decltype(keys::BestLevel), int>);
// Tags are refused even with a string, the type they are stored as, so the refusal comes from the
// key and not from a mismatched value.
static_assert(!PlainlyWritable<decltype(keys::BallsTag), std::string>);
static_assert(!PlainlyWritable<decltype(keys::BestLevelTag), std::string>);

}  // namespace

TEST(KeyTable, EveryKeyHasOneNameAndTheRunnerKnowsItsType) {
  std::set<std::string> names;
  keys::forEachKey([&](const auto& key) {
    EXPECT_FALSE(key.name.empty());
    // `insert` reports false for a name already in the set, which catches two keys sharing one
    // stored entry.
    EXPECT_TRUE(names.insert(std::string(key.name)).second) << "twice: " << key.name;
    // The lookup by text must know every key of the table, so a key added to one and not the other
    // fails here.
    EXPECT_TRUE(game::storedKeyType(key.name)) << key.name;
    // Keys without a range have no such member. Because the lambda is generic, the branch is
    // dropped for them at compile time instead of failing to compile.
    if constexpr (requires { key.range.min; }) {
      EXPECT_LE(key.range.min, key.range.max) << key.name;
    }
  });
  EXPECT_EQ(names.count("Golden Boot-01"), 1u);
  EXPECT_EQ(names.count("Challeng8"), 1u);
  EXPECT_FALSE(game::storedKeyType("Mystery"));
  EXPECT_FALSE(game::storedKeyType("")) << "the owned-avatar list is not a key";
  // Row8 is a key and Row9 is not, so the lookup matches whole listed names and not a "Row"
  // prefix.
  EXPECT_FALSE(game::storedKeyType("Row9"));
}

TEST(KeyTable, StoredNamesAndTypesStayAsStoredDataHasThem) {
  struct Case {
    const char* name;
    // The odd spellings are the names under which data is already saved. Correcting "Bronz" or
    // "Challeng0" would make a read miss the saved value, and changing a type would read it as
    // something else.
    KeyType type;
  } cases[] = {
      {"TlegramClaim", KeyType::Int},
      {"invate_friend_NewUser", KeyType::Int},
      {"ChallengeEndTime", KeyType::Text},
      {"Bronz", KeyType::Int},
      {"BronzRankCount", KeyType::Int},
      {"AvatarName", KeyType::Text},
      {"ChallengeCurrentScore", KeyType::Float},
      {"Timer", KeyType::Float},
      {"encod1", KeyType::Text},
      {"encod2", KeyType::Text},
      {"tournomentIsopen", KeyType::Text},
      {"Pro_PrevScene", KeyType::Int},
      {"Pro_PreviousScene", KeyType::Text},
      {"NextR", KeyType::Text},
      {"Row8", KeyType::Int},
      {"Challeng0", KeyType::Text},
      {"Golden Boot-01", KeyType::Int},
      {"ProMap04lvl", KeyType::Int},
      {"gust_faild", KeyType::Text},
      {"Register_process_not_complate", KeyType::Text},
      {"Order", KeyType::Int},
      {"bannerDontshow", KeyType::Int},
      {"finalBannerLink", KeyType::Text},
      {"LastChanceWheel", KeyType::Text},
      {"TourPrizeConsume_pending", KeyType::Text},
      {"CupPrizeConsume_pending", KeyType::Text},
      {"OpenLeaderboard", KeyType::Int},
      {"PhoneNumber", KeyType::Text},
  };
  for (const Case& c : cases) {
    auto type = game::storedKeyType(c.name);
    // ASSERT, because the next line dereferences the optional. An unknown name therefore ends the
    // test, and later rows are not checked.
    ASSERT_TRUE(type) << c.name;
    EXPECT_EQ(*type, c.type) << c.name;
  }
}

// Progress is on disk before the game shows it: a key the player earns, spends or claims by is
// never deferred. Only the play time and its like wait.
TEST(KeyTable, ProgressIsNeverDeferred) {
  std::set<std::string> deferred;
  keys::forEachKey([&](const auto& key) {
    if (key.durability == game::Durability::Later) deferred.emplace(key.name);
  });
  // This proves that the set was really filled; with an empty one the checks below would pass
  // without showing anything.
  EXPECT_TRUE(deferred.count("Timer"));
  for (const char* progress :
       {"Balls", "encod1", "BestLevel", "encod2", "BallChest", "BestLevelBall", "GoldenShoes",
        "SpecialBallNum", "InstaClaim", "TlegramClaim", "TourPrizeConsume_pending", "gift_counter",
        "ShowAdsCount", "Token", "TakeGameData_faild", "Golden Boot-01"})
    EXPECT_FALSE(deferred.count(progress)) << progress;
}

TEST(KeyTable, TheQualityChoicesCoverTheEngineLevels) {
  // The highest choice equals the number of levels, not that number minus one. As the lowest is 0,
  // three levels would mean the four choices 0 to 3. Adding an engine level without widening the
  // range fails here.
  EXPECT_EQ(static_cast<std::size_t>(keys::Graphic.range.max), engine::GraphicsQuality::levels().size());
}

TEST(StoredRanges, AReadBringsAStoredNumberIntoItsRange) {
  struct Case {
    const char* what;
    // `store` writes raw values past the key table, as old or damaged data would hold them, and
    // `read` goes through the typed key. A double holds each int32 and float exactly, so one type
    // serves all rows.
    std::function<void(platform::PrefsStore&)> store;
    std::function<double(const Prefs&)> read;
    double expected;
  } cases[] = {
      {"balls at the top", [](auto& s) { s.setInt("Balls", kMax); },
       [](const Prefs& p) { return p.get(keys::Balls); }, game::ranges::kCountLimit},
      {"balls at the bottom", [](auto& s) { s.setInt("Balls", kMin); },
       [](const Prefs& p) { return p.get(keys::Balls); }, 0},
      {"balls in range", [](auto& s) { s.setInt("Balls", 37); },
       [](const Prefs& p) { return p.get(keys::Balls); }, 37},
      {"best level below 0", [](auto& s) { s.setInt("BestLevel", -15); },
       [](const Prefs& p) { return p.get(keys::BestLevel); }, 0},
      {"best level at the top", [](auto& s) { s.setInt("BestLevel", kMax); },
       [](const Prefs& p) { return p.get(keys::BestLevel); }, 10 * game::ranges::kSeasonLimit},
      {"season 0", [](auto& s) { s.setInt("Season", 0); }, [](const Prefs& p) { return p.get(keys::Season); },
       1},
      {"season past the build's last",
       [](auto& s) {
         // The upper bound of Season is itself a stored value: with MaxSeason 8, a stored 12 reads
         // as 8. The next row stores no MaxSeason, and 12 stands.
         s.setInt("MaxSeason", 8);
         s.setInt("Season", 12);
       },
       [](const Prefs& p) { return p.get(keys::Season); }, 8},
      {"season with the season count not known yet", [](auto& s) { s.setInt("Season", 12); },
       [](const Prefs& p) { return p.get(keys::Season); }, 12},
      {"season count at the top", [](auto& s) { s.setInt("MaxSeason", kMax); },
       [](const Prefs& p) { return p.get(keys::MaxSeason); }, game::ranges::kSeasonLimit},
      {"quality choice at the bottom", [](auto& s) { s.setInt("Graphic", kMin); },
       [](const Prefs& p) { return p.get(keys::Graphic); }, 0},
      {"skin below 0", [](auto& s) { s.setInt("Ball", -3); },
       [](const Prefs& p) { return p.get(keys::Ball); }, 0},
      {"a state is taken as stored", [](auto& s) { s.setInt("SpecialBall02", kMin); },
       [](const Prefs& p) { return p.get(keys::SpecialBall02); }, kMin},
      {"score beyond the range", [](auto& s) { s.setFloat("ChallengeCurrentScore", 3e38f); },
       [](const Prefs& p) { return p.get(keys::ChallengeCurrentScore); }, 1e9},
      {"score in range", [](auto& s) { s.setFloat("ChallengeCurrentScore", 1234.5f); },
       [](const Prefs& p) { return p.get(keys::ChallengeCurrentScore); }, 1234.5},
      {"play time not a number",
       [](auto& s) { s.setFloat("Timer", std::numeric_limits<float>::quiet_NaN()); },
       [](const Prefs& p) { return p.get(keys::Timer); }, 0},
  };
  for (const Case& c : cases) {
    // A fresh store for each row keeps the MaxSeason of one row from limiting the Season of the
    // next.
    platform::MemoryPrefsStore store;
    c.store(store);
    // The comparison is exact, which works because 1234.5 and 1e9 are exact as floats. The
    // not-a-number row needs care in the read: NaN compares false with both bounds, so a plain
    // comparison with them would let it through.
    EXPECT_EQ(c.read(Prefs(store)), c.expected) << c.what;
  }
}

TEST(StoredRanges, CountsGrowWithoutOverflow) {
  platform::MemoryPrefsStore store;
  Prefs prefs(store);
  // Adding 1 to this value directly would overflow. The result must be the count limit, and it is
  // checked in the store itself, since a read through Prefs would hide an unlimited value.
  store.setInt("ZeroBall", kMax);
  prefs.add(keys::ZeroBall, 1);
  EXPECT_EQ(store.getInt("ZeroBall"), game::ranges::kCountLimit);
  // Nothing is stored under FirstStart yet, so the first addition starts from 0, and two additions
  // give 2.
  prefs.add(keys::FirstStart, 1);
  prefs.add(keys::FirstStart, 1);
  EXPECT_EQ(store.getInt("FirstStart"), 2);

  store.setInt("Balls", kMax);
  game::addBalls(store, 5, 1357);
  EXPECT_EQ(store.getInt("Balls"), game::ranges::kCountLimit);
  // The tag is made from the limited count that was stored, not from the old value or the
  // unlimited sum. The number given to `addBalls` must be given to `integrityTag` too, or the
  // texts differ.
  EXPECT_EQ(store.getText("encod1"), game::integrityTag(game::ranges::kCountLimit, 1357));
  // A negative amount spends balls, starting from the limited count: limit - 3, with the tag
  // renewed to match.
  game::addBalls(store, -3, 1357);
  EXPECT_EQ(store.getInt("Balls"), game::ranges::kCountLimit - 3);
  EXPECT_EQ(store.getText("encod1"), game::integrityTag(game::ranges::kCountLimit - 3, 1357));
}

TEST(StoredRanges, TheTagCoversTheStoredValueNotTheValueInRange) {
  platform::MemoryPrefsStore store;
  store.setInt("BestLevel", -15);
  game::writeMissingTags(store, 1357);
  // A read of BestLevel gives 0 here, yet the tag is made for the stored -15. Whoever checks or
  // writes a tag must use the raw number.
  EXPECT_EQ(store.getText("encod2"), game::integrityTag(-15, 1357));
  // Balls was never stored; its tag is made as for 0, so a new store gets both tags.
  EXPECT_EQ(store.getText("encod1"), game::integrityTag(0, 1357));
  EXPECT_TRUE(game::tagsMatch(store, 1357));
  store.setText("encod2", "kept");
  game::writeMissingTags(store, 1357);
  EXPECT_EQ(store.getText("encod2"), "kept") << "a tag that exists is never rewritten";
}
