// The player state store: accessors, integrity tags, score signature and the avatar list.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "game/state/avatar_catalogue.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "platform/services.hpp"

using namespace vandrel;
using game::gamemanager;

namespace {

// Each test gets its own world and so its own manager. The members depend on their order: world
// has to be constructed before gm and prefs, which are references into it.
class GamemanagerTest : public ::testing::Test {
 protected:
  engine::World world;
  gamemanager& gm = [this]() -> gamemanager& {
    auto& g = world.create("gamemanager").add<gamemanager>();
    // Set before any test writes, because the tags mix this offset in; the checks against
    // game::tagsMatch pass the same 1357.
    g.integrityOffset = 1357;
    return g;
  }();
  platform::PrefsStore& prefs = *world.services().prefs;
};

}  // namespace

TEST_F(GamemanagerTest, FreshInstallReadsAbsentValues) {
  EXPECT_EQ(gm.Token(), "");
  EXPECT_EQ(gm.BestLevel(), 0);
  EXPECT_EQ(gm.shoes(), 0);
  EXPECT_EQ(gm.Timer(), 0.0f);
  EXPECT_EQ(gm.ChallegeEndTime(), "");
  EXPECT_EQ(gm.ActiveAvatr(), "Default");
  EXPECT_EQ(gm.AvatarsStatus(), "");
  EXPECT_TRUE(world.isPersistent(gm.object()));
}

TEST_F(GamemanagerTest, AccessorsUseTheStoredKeyNames) {
  gm.ChallengeGold(2);
  gm.ChallengBronzeRank(4);
  gm.ActiveAvatar("");  // an empty name is still a stored name
  gm.ChallengeCurrentScore(7);
  gm.GoldenShoes(5);
  EXPECT_EQ(prefs.getInt("Gold"), 2);
  EXPECT_EQ(prefs.getInt("BronzRankCount"), 4);
  // "Default" stands for a name that was never stored; a stored empty name comes back empty.
  EXPECT_EQ(gm.ActiveAvatr(), "");
  EXPECT_EQ(prefs.getFloat("ChallengeCurrentScore"), 7.0f);
  // GoldenShoes writes the value that shoes reads back.
  EXPECT_EQ(gm.shoes(), 5);
}

TEST_F(GamemanagerTest, EveryTaggedWriteLeavesAMatchingTag) {
  gm.Balls(12);
  gm.BestLevel(37);
  // encod1 is the tag of Balls and encod2 that of BestLevel.
  EXPECT_EQ(prefs.getText("encod1"), gm.encode(12));
  EXPECT_EQ(prefs.getText("encod2"), gm.encode(37));
  EXPECT_TRUE(game::tagsMatch(prefs, 1357));
  game::writeBalls(prefs, 3, 1357);  // the path other components take
  EXPECT_EQ(prefs.getText("encod1"), gm.encode(3));
  prefs.setInt("Balls", 99);  // an edit without its tag
  // The stored tag still belongs to 3 while the value is now 99.
  EXPECT_FALSE(game::tagsMatch(prefs, 1357));
  EXPECT_FALSE(game::tagsMatch(prefs, 0)) << "the offset is part of the tag";
}

TEST(IntegrityTag, FormatAndKnownDigest) {
  // SHA-1("0") = b6589fc6ab0dc82cf12099d1c2d40ab994e8410c
  EXPECT_EQ(game::integrityTag(-5, 5), "B6-58-9F-C6-AB-0D-C8-2C-F1-20-99-D1-C2-D4-0A-B9-94-E8-41-0C");
  std::string a = game::integrityTag(10, 77);
  // A SHA-1 digest has 20 bytes: 40 hex digits and 19 dashes make 59 characters.
  EXPECT_EQ(a.size(), 59u);
  EXPECT_EQ(a, game::integrityTag(10, 77));
  EXPECT_NE(a, game::integrityTag(11, 77));
}

TEST(ScoreSignature, TruncatesTowardZero) {
  EXPECT_EQ(game::scoreSignature(12.0f), game::scoreSignature(12.9f));
  // -0.5 becomes a plain 0 without a minus sign, so this is the digest of "0", here in lower case
  // and without dashes.
  EXPECT_EQ(game::scoreSignature(-0.5f), "b6589fc6ab0dc82cf12099d1c2d40ab994e8410c");
  EXPECT_EQ(game::scoreSignature(0.0f), game::scoreSignature(-0.5f));
  EXPECT_NE(game::scoreSignature(13.0f), game::scoreSignature(12.0f));
}

TEST_F(GamemanagerTest, OwnedAvatarListBuildsInCatalogueOrder) {
  prefs.setInt("Keeper-01", 1);
  prefs.setInt("Striker-01", 1);
  prefs.setInt("Fan-01", 2);  // only 1 means owned
  // Keeper-01 was stored first but comes second, so the order is not that of writing. Each name is
  // followed by a comma, the last one too.
  EXPECT_EQ(gm.AvatarsStatus(), "Striker-01,Keeper-01,");
  // Reading the list also leaves it in the snapshot.
  EXPECT_EQ(gm.snapshot.AvatarsStatus, "Striker-01,Keeper-01,");
  for (auto id : game::kAvatarIds) prefs.setInt(std::string(id), 1);
  std::string all = gm.AvatarsStatus();
  // With one comma per name, this counts the 30 avatars of the catalogue.
  EXPECT_EQ(std::count(all.begin(), all.end(), ','), 30);
  EXPECT_EQ(all.back(), ',');
  EXPECT_NE(all.find("Golden Boot-01,"), std::string::npos);
}

TEST_F(GamemanagerTest, ApplyingAListSetsOnlyCatalogueAvatarsAndTakesNothingAway) {
  prefs.setInt("Rostam-01", 1);
  gm.Balls(4);
  // The whole store is compared, so a stray new key would show up as well as a changed value. The
  // last list names real keys that are not avatars: setting Balls to 1 would destroy the count and
  // leave its tag wrong.
  auto before = prefs.entries();
  for (const char* list : {"", ",", "Nobody-01,", "Balls,encod1,,"}) {
    gm.AvatarsStatus(std::string(list));
    EXPECT_EQ(prefs.entries(), before) << "list \"" << list << "\"";
  }
  gm.AvatarsStatus("Keeper-01,Golden Boot-01,");
  EXPECT_EQ(prefs.getInt("Keeper-01"), 1);
  EXPECT_EQ(prefs.getInt("Golden Boot-01"), 1);
  // Rostam-01 is not in the applied list and stays owned, since a list adds avatars and removes
  // none.
  EXPECT_EQ(prefs.getInt("Rostam-01"), 1);
  EXPECT_EQ(prefs.getInt("Balls"), 4);
  EXPECT_EQ(prefs.getText("encod1"), gm.encode(4));
}
