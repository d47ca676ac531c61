// Friends by invite code, their one-time gifts (flags set only by uploads, never cleared), and
// public profiles.

#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

// Plays several guest accounts against the friendship and profile endpoints and compares what each
// side of a friendship reads back. An invite code is read from its owner's account and handed to
// another account's add call; gift claims travel inside an uploaded progress document, and the
// friend list is read again to see what changed. Tests that need small limits change the config
// and call startServer before they register anyone. Where a minute or a day has to pass, they add
// to now_ instead of waiting.
class Friends : public SocialTest {
 protected:
  std::string inviteCodeOf(const std::string& token) { return account(token)["profile"]["invite_code"]; }
  // The status is checked with EXPECT because ASSERT returns without a value and so cannot be used
  // in a function that returns JSON.
  nlohmann::json friendsOf(const std::string& token) {
    auto answer = get("user/friendship", token);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json()["data"];
  }
  long addFriend(const std::string& token, const std::string& code) {
    return post("user/friendship/add", token, nlohmann::json{{"invite_code", code}}.dump()).status;
  }
  long removeFriend(const std::string& token, AccountId id) {
    return post("user/friendship/remove", token, nlohmann::json{{"user_id", std::to_string(id)}}.dump())
        .status;
  }
  // Each claim is three pairs that start with a string, so nlohmann builds an object from them and
  // not a nested array.
  nlohmann::ordered_json documentClaiming(const std::vector<std::pair<std::string, nlohmann::json>>& gifts) {
    auto doc = validDocument();
    for (const auto& [id, received] : gifts)
      doc["friends_gifts"].push_back({{"user_id", id}, {"balls", 10}, {"is_received", received}});
    return doc;
  }
};

TEST_F(Friends, AnInviteCodeMakesAMutualFriendshipWithTheTypesTheClientReads) {
  std::string a = registerGuest(), b = registerGuest();
  // Only B uploads a document, so the two friend lists show both cases: a friend with progress and
  // one without.
  auto doc = validDocument();
  doc["BestLevel"] = 57;
  ASSERT_EQ(uploadDocument(b, doc).status, 200);
  std::string code = inviteCodeOf(b);
  // Blanks around the code and lower-case letters must not matter. The cast to unsigned char is
  // needed because std::tolower is undefined for negative char values.
  std::string typed = "  " + code + " ";
  for (auto& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(addFriend(a, typed), 200);

  auto list = friendsOf(a);
  ASSERT_EQ(list.size(), 1u) << list;
  const auto& row = list[0];
  // The type is checked apart from the value because nlohmann treats 5 and 5.0 as equal; the
  // comparison below alone would accept a floating-point id.
  EXPECT_TRUE(row["id"].is_number_integer());
  EXPECT_EQ(row["id"], idOf(b));
  EXPECT_EQ(row["username"], account(b)["username"]);
  EXPECT_TRUE(row["display_name"].is_null());
  EXPECT_EQ(row["best_level"], 57);
  EXPECT_EQ(row["balls"], 10);
  // An ASSERT, since get<bool>() on the next line throws if the value is not a boolean.
  ASSERT_TRUE(row["is_received"].is_boolean());
  EXPECT_FALSE(row["is_received"].get<bool>());
  EXPECT_EQ(row["avatar"], "Keeper-01");
  // The other side sees the caller, whose missing document reads as level 0 and "Default".
  auto back = friendsOf(b);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]["id"], idOf(a));
  EXPECT_EQ(back[0]["best_level"], 0);
  EXPECT_EQ(back[0]["avatar"], "Default");
}

TEST_F(Friends, AddRefusalsUseOnlyTheCodesTheClientKnows) {
  std::string a = registerGuest(), b = registerGuest();
  ASSERT_EQ(addFriend(a, inviteCodeOf(b)), 200);
  EXPECT_EQ(addFriend(a, inviteCodeOf(b)), 500);  // "used before"
  // The friendship made by A already holds for B too, so the add in the other direction is refused
  // in the same way.
  EXPECT_EQ(addFriend(b, inviteCodeOf(a)), 500);
  EXPECT_EQ(addFriend(a, "ZZZZZZ"), 404);
  EXPECT_EQ(addFriend(a, inviteCodeOf(a)), 404);  // own code
  EXPECT_EQ(addFriend(a, ""), 404);
  EXPECT_EQ(post("user/friendship/add", a, "not json").status, 404);
  // The same unknown code gave 404 with a token; without one the answer is 401.
  EXPECT_EQ(post("user/friendship/add", "", R"({"invite_code":"ZZZZZZ"})").status, 401);
  EXPECT_EQ(get("user/friendship", "").status, 401);
}

TEST_F(Friends, DailyAddsAndTheFriendCountAreCapped) {
  auto config = socialConfig();
  config.social.friendAddsPerDay = 2;
  startServer(config);
  std::string a = registerGuest();
  EXPECT_EQ(addFriend(a, inviteCodeOf(registerGuest())), 200);
  EXPECT_EQ(addFriend(a, inviteCodeOf(registerGuest())), 200);
  // The third guest is kept in a variable so that the refused add and the later accepted one use
  // the same code and differ only in time.
  std::string third = registerGuest();
  EXPECT_EQ(addFriend(a, inviteCodeOf(third)), 500);
  now_ += 24 * 3600 + 1;
  EXPECT_EQ(addFriend(a, inviteCodeOf(third)), 200);
}

TEST_F(Friends, GiftFlagsComeFromUploadsOnlyGoForwardAndSurviveRemoveAndReAdd) {
  std::string a = registerGuest(), b = registerGuest(), c = registerGuest();
  ASSERT_EQ(addFriend(a, inviteCodeOf(b)), 200);
  // The friendships form a chain, A with B and B with C. C is therefore a real account with a
  // friendship of its own, but not one that A may change.
  ASSERT_EQ(addFriend(b, inviteCodeOf(c)), 200);
  std::string bId = std::to_string(idOf(b)), cId = std::to_string(idOf(c));

  // A claims B's gift, and also names C (not A's friend) and an unknown id: those change nothing.
  ASSERT_EQ(uploadDocument(a, documentClaiming({{bId, true}, {cId, true}, {"999999", true}})).status, 200);
  EXPECT_EQ(friendsOf(a)[0]["is_received"], true);
  EXPECT_EQ(friendsOf(b)[0]["is_received"], false);  // B's side is B's own gift
  // C's only friendship is with B, so a flag set here would mean that A's claim had reached a
  // friendship A is not part of.
  for (const auto& row : friendsOf(c)) EXPECT_EQ(row["is_received"], false);

  // A later document saying "not received" never turns the flag back.
  ASSERT_EQ(uploadDocument(a, documentClaiming({{bId, false}})).status, 200);
  EXPECT_EQ(friendsOf(a)[0]["is_received"], true);

  // Removing and adding again brings the old flags back: no second gift.
  ASSERT_EQ(removeFriend(b, idOf(a)), 200);
  // B removed the friendship, yet it is A's list that is read: one side's removal ends it for
  // both.
  EXPECT_TRUE(friendsOf(a).empty());
  // The first add was made by A with B's code and this one by B with A's, so the old flag has to
  // be found whichever side adds.
  ASSERT_EQ(addFriend(b, inviteCodeOf(a)), 200);
  ASSERT_EQ(friendsOf(a).size(), 1u);
  EXPECT_EQ(friendsOf(a)[0]["is_received"], true);
  EXPECT_EQ(friendsOf(a)[0]["balls"], 10);
}

TEST_F(Friends, OnlyTheFirstGiftedFriendshipsCarryBalls) {
  auto config = socialConfig();
  // The limit counts per account, so the two sides of one friendship can differ. With a limit of
  // 1, A's row for B carries 10 and A's row for C carries 0, while C's row for A carries 10.
  config.social.giftedFriendshipsPerAccount = 1;
  startServer(config);
  std::string a = registerGuest(), b = registerGuest(), c = registerGuest();
  ASSERT_EQ(addFriend(a, inviteCodeOf(b)), 200);
  ASSERT_EQ(addFriend(a, inviteCodeOf(c)), 200);
  auto list = friendsOf(a);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["balls"], 10);
  EXPECT_EQ(list[1]["balls"], 0);
  EXPECT_EQ(friendsOf(c)[0]["balls"], 10);  // C's first friendship
}

TEST_F(Friends, RemoveIsIdempotentAndOnlyEndsTheCallersOwnFriendships) {
  std::string a = registerGuest(), b = registerGuest(), c = registerGuest();
  ASSERT_EQ(addFriend(b, inviteCodeOf(c)), 200);
  // A cannot end B and C's friendship by naming either of them.
  EXPECT_EQ(removeFriend(a, idOf(c)), 200);
  EXPECT_EQ(removeFriend(a, idOf(b)), 200);
  EXPECT_EQ(friendsOf(b).size(), 1u);
  // Unknown ids and unreadable bodies also answer 200, so the status does not tell whether
  // anything was removed; the friend lists have to be read for that.
  EXPECT_EQ(removeFriend(a, 424242), 200);
  EXPECT_EQ(post("user/friendship/remove", a, R"({"user_id":"abc"})").status, 200);
  EXPECT_EQ(post("user/friendship/remove", a, "{").status, 200);
  EXPECT_EQ(removeFriend(b, idOf(c)), 200);
  EXPECT_TRUE(friendsOf(c).empty());
}

TEST_F(Friends, AProfileShowsPublicFiguresOnlyWithEveryStatAnInteger) {
  std::string a = registerGuest(), b = registerGuest();
  auto doc = validDocument();
  doc["BestLevel"] = 33;
  doc["ZelvoMedal"] = 2;
  doc["GoalerRageMedal"] = 1;
  doc["ChallengGoldRank"] = 4;
  ASSERT_EQ(uploadDocument(b, doc).status, 200);
  ASSERT_EQ(addFriend(a, inviteCodeOf(b)), 200);
  auto answer = get("user/profile/" + std::to_string(idOf(b)), a);
  ASSERT_EQ(answer.status, 200) << answer.body;
  auto profile = answer.json()["data"][0];
  EXPECT_EQ(profile["display_name"], account(b)["username"]);  // no name chosen: the username
  const auto& stats = profile["stats"];
  for (const char* name :
       {"BestLevel", "ZelvoMedal", "BrantokMedal", "TrickyKick", "GoalerRageMedal", "ChallengeCurrentScore",
        "NumberOfFriends", "ChallengGoldRank", "ChallengSilverRank", "ChallengBronzeRank", "TourGoldRank",
        "TourSilverRank", "TourBronzeRank", "TourBestRank"})
    EXPECT_TRUE(stats[name].is_number_integer()) << name << " in " << stats;
  EXPECT_EQ(stats["BestLevel"], 33);
  EXPECT_EQ(stats["ZelvoMedal"], 2);
  // This test does not set the score, so the 40 comes from validDocument().
  EXPECT_EQ(stats["ChallengeCurrentScore"], 40);
  EXPECT_EQ(stats["ChallengGoldRank"], 4);
  EXPECT_EQ(stats["NumberOfFriends"], 1);
  EXPECT_EQ(stats["ActiveAvatar"], "Keeper-01");
  for (const char* hidden : {"email", "invite_code", "data", "phone_number"})
    EXPECT_FALSE(profile.contains(hidden));
  // The loop above looks only at the top-level keys of the profile; searching the raw body also
  // finds the code under another name or deeper down.
  EXPECT_EQ(answer.body.find(inviteCodeOf(b)), std::string::npos);

  // A player without a document has a profile of zeros and "Default".
  auto own = get("user/profile/" + std::to_string(idOf(a)), a).json()["data"][0];
  EXPECT_EQ(own["stats"]["BestLevel"], 0);
  EXPECT_EQ(own["stats"]["ActiveAvatar"], "Default");

  EXPECT_EQ(get("user/profile/999999", a).status, 404);
  EXPECT_EQ(get("user/profile/abc", a).status, 404);
  EXPECT_EQ(get("user/profile/" + std::to_string(idOf(b)), "").status, 401);
}

// A best level flagged as impossible (above what the seasons hold, or risen faster than play
// allows) is stored, but friends and profiles show the last one that was not flagged.
TEST_F(Friends, FlaggedBestLevelsAreNotShownToOthers) {
  std::string a = registerGuest(), b = registerGuest();
  ASSERT_EQ(addFriend(a, inviteCodeOf(b)), 200);
  auto doc = validDocument();
  doc["BestLevel"] = 12;
  ASSERT_EQ(uploadDocument(b, doc).status, 200);
  auto shown = [&] {
    auto profile = get("user/profile/" + std::to_string(idOf(b)), a).json()["data"][0]["stats"]["BestLevel"];
    auto row = friendsOf(a)[0]["best_level"];
    EXPECT_EQ(profile, row);
    return profile;
  };
  EXPECT_EQ(shown(), 12);
  now_ += 60;
  doc["BestLevel"] = 60;  // from 12 in a minute: faster than play
  ASSERT_EQ(uploadDocument(b, doc).status, 200);
  EXPECT_EQ(shown(), 12);
  now_ += 3600;
  doc["BestLevel"] = 999;  // above ten a season
  ASSERT_EQ(uploadDocument(b, doc).status, 200);
  EXPECT_EQ(shown(), 12);
  now_ += 3600;
  doc["BestLevel"] = 62;
  ASSERT_EQ(uploadDocument(b, doc).status, 200);
  EXPECT_EQ(shown(), 62);
  // The player's own download keeps what was uploaded.
  EXPECT_EQ(nlohmann::json::parse(account(b)["profile"]["data"].get<std::string>())["BestLevel"], 62);
}

TEST_F(Friends, ProfileLookupsAreRateLimitedPerCaller) {
  auto config = socialConfig();
  config.social.profileLookupsPerMinute = 3;
  startServer(config);
  std::string a = registerGuest(), b = registerGuest();
  std::string path = "user/profile/" + std::to_string(idOf(b));
  // These three lookups use up A's allowance for the minute, so the fourth is refused although it
  // asks for the same profile.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(get(path, a).status, 200);
  EXPECT_EQ(get(path, a).status, 429);
  EXPECT_EQ(get(path, b).status, 200);  // another caller has its own allowance
  now_ += 61;
  EXPECT_EQ(get(path, a).status, 200);
}

}  // namespace
}  // namespace vandrel::server::test
