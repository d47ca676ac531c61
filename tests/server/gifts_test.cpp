// The server clock, news, challenge periods, gift codes (one redemption per account and code,
// a release only within its window), the account-link gift and the banner metadata.

#include <ctime>
#include <sstream>

#include "server/admin/social_commands.hpp"
#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

// Puts news, challenge periods, gift codes and banners into the store, directly or through the
// operator commands, and checks what clients then receive over HTTP. The server's time follows
// now_, so a test opens a window, lets it expire or ends a block by changing that value.
// seedSocial supplies a first news item, a running period and the WELCOME code; tests that need an
// empty store leave it out. social() goes through server_ on each call, so it reaches the store of
// the server running at that moment.
class Gifts : public SocialTest {
 protected:
  SocialRepository& social() { return server_->store().social(); }
  Answer consume(const std::string& token, const std::string& code) {
    return post("gift/consume", token, nlohmann::json{{"code", code}}.dump());
  }
  Answer unconsume(const std::string& token, const std::string& code) {
    return post("gift/unconsume", token, nlohmann::json{{"code", code}}.dump());
  }
  // The banner lives under root() and not under the path the other requests use, and it takes no
  // token. The layer header is part of the lookup, so a test can pass another layer to miss the
  // stored banner.
  Answer metadata(const std::string& query, std::map<std::string, std::string> headers = {{"layer", "3"}}) {
    return client_->send("GET", root() + "meta/read" + query, headers);
  }
};

TEST_F(Gifts, TheClockNewsAndChallengesAnswerWithoutAToken) {
  seedSocial(server_->store(), now_);
  auto clock = get("ext/timestamp", "");
  ASSERT_EQ(clock.status, 200);
  EXPECT_TRUE(clock.json()["data"][0]["timestamp"].is_number_integer());
  EXPECT_EQ(clock.json()["data"][0]["timestamp"], kStart);

  // Items are listed oldest first (the client keeps the last); a future one is not shown yet.
  social().postNews(NewsItem{0, "second", "body", "https://example.org/cup", now_});
  social().postNews(NewsItem{0, "later", "body", "", now_ + 3600});
  auto news = get("news", "").json()["data"];
  // Two items are the seeded one and "second"; "later" is dated an hour ahead and must not be
  // counted.
  ASSERT_EQ(news.size(), 2u) << news;
  EXPECT_TRUE(news[0]["id"].is_number_integer());
  // Rising ids stand for the order of posting, which the client relies on when it keeps the last
  // item.
  EXPECT_LT(news[0]["id"].get<long long>(), news[1]["id"].get<long long>());
  EXPECT_EQ(news[0]["link"], "");
  EXPECT_EQ(news[1]["title"], "second");

  auto challenge = get("challenges", "");
  ASSERT_EQ(challenge.status, 200) << challenge.body;
  auto period = challenge.json()["data"][0];
  EXPECT_EQ(period["order"], 1);
  EXPECT_EQ(period["finish_at"], kStart + 7 * 86400);
  EXPECT_GE(period["max_score"].get<long long>(), 1);
  for (const char* level : {"easy", "medium", "hard"})
    EXPECT_TRUE(period["points"][level].is_number_integer());
  for (const char* medal : {"gold", "silver", "bronze"})
    for (const char* what : {"balls", "tricks"})
      EXPECT_TRUE(period["rewards"][medal][what].is_number_integer());
}

TEST_F(Gifts, TheChallengeIsTheRunningPeriodElseTheLastFinishedElse404) {
  EXPECT_EQ(get("challenges", "").status, 404);
  // The periods on the time line, relative to kStart: the first runs from -100 to 100, the next
  // from 1000 to 2000. The refused one, from 50 to 1500, cuts into both.
  ChallengePeriod first;
  first.startAt = kStart - 100;
  first.finishAt = kStart + 100;
  ASSERT_TRUE(std::holds_alternative<ChallengePeriod>(social().addChallenge(first)));
  ChallengePeriod next = first;
  next.startAt = kStart + 1000;
  next.finishAt = kStart + 2000;
  // addChallenge returns the stored period with its order filled in, or a string when it refuses.
  // The order is given by the store: next is a copy of first and still comes back as 2.
  auto added = social().addChallenge(next);
  ASSERT_TRUE(std::holds_alternative<ChallengePeriod>(added));
  EXPECT_EQ(std::get<ChallengePeriod>(added).order, 2);
  // Overlaps are refused.
  ChallengePeriod overlapping = first;
  overlapping.startAt = kStart + 50;
  overlapping.finishAt = kStart + 1500;
  EXPECT_TRUE(std::holds_alternative<std::string>(social().addChallenge(overlapping)));

  EXPECT_EQ(get("challenges", "").json()["data"][0]["order"], 1);
  now_ = kStart + 500;  // between periods: the finished one
  EXPECT_EQ(get("challenges", "").json()["data"][0]["order"], 1);
  // The start second already belongs to the period, so the answer changes at exactly kStart +
  // 1000.
  now_ = kStart + 1000;
  EXPECT_EQ(get("challenges", "").json()["data"][0]["order"], 2);
}

TEST_F(Gifts, AGiftCodePaysOncePerAccountAndRefusesWith404) {
  seedSocial(server_->store(), now_);
  std::string a = registerGuest(), b = registerGuest();
  // Stored as WELCOME and typed in lower case with blanks around it, the code must still match.
  // The repeats below are then refused as the same code.
  auto paid = consume(a, " welcome ");
  ASSERT_EQ(paid.status, 200) << paid.body;
  auto payment = paid.json()["data"][0];
  EXPECT_EQ(payment["balls"], 20);
  EXPECT_EQ(payment["tricks"], 3);
  EXPECT_TRUE(payment["balls"].is_number_integer());
  EXPECT_EQ(consume(a, "WELCOME").status, 404);
  EXPECT_EQ(consume(a, "WELCOME").status, 404);
  EXPECT_EQ(consume(b, "WELCOME").status, 200);  // another account, its own redemption

  ASSERT_TRUE(
      social().createGiftCode(GiftCode{"WINDOW", 5, 0, kStart + 100, kStart + 200, std::nullopt}, now_));
  ASSERT_TRUE(social().createGiftCode(GiftCode{"ONLYONE", 5, 0, std::nullopt, std::nullopt, 1}, now_));
  // A code name can be created once; a second attempt returns false even with a different payment.
  EXPECT_FALSE(social().createGiftCode(GiftCode{"ONLYONE", 1, 1, std::nullopt, std::nullopt, 1}, now_));
  struct Case {
    const char* what;
    std::string body;
  };
  const Case refusals[] = {{"empty", R"({"code":""})"},
                           {"unknown", R"({"code":"NOPE"})"},
                           {"not yet valid", R"({"code":"WINDOW"})"},
                           {"no code member", R"({})"},
                           {"not JSON", "x"}};
  // C has redeemed nothing, so each refusal comes from the request itself. C must still be able to
  // redeem WINDOW afterwards, and wrong codes are limited per account and hour, so many more cases
  // here could block it.
  std::string c = registerGuest();
  for (const auto& r : refusals) EXPECT_EQ(post("gift/consume", c, r.body).status, 404) << r.what;
  now_ = kStart + 150;
  EXPECT_EQ(consume(c, "WINDOW").status, 200);
  // The end of the window is exclusive: at kStart + 200 the code has already expired. A had not
  // redeemed it before, so only the time can be the cause.
  now_ = kStart + 200;
  EXPECT_EQ(consume(a, "WINDOW").status, 404);  // expired
  EXPECT_EQ(consume(a, "ONLYONE").status, 200);
  EXPECT_EQ(consume(b, "ONLYONE").status, 404);  // used up
  // Without a token this endpoint answers 404, unlike the link gift endpoint, which answers 401.
  EXPECT_EQ(consume("", "WELCOME").status, 404);
}

TEST_F(Gifts, ARedemptionIsGivenBackOnlyByItsOwnerWithinTenMinutesAndOnlyOnce) {
  seedSocial(server_->store(), now_);
  std::string a = registerGuest(), b = registerGuest();
  ASSERT_EQ(consume(a, "WELCOME").status, 200);
  EXPECT_EQ(unconsume(b, "WELCOME").status, 404);  // B never redeemed it
  // One second inside the ten minutes (600 s); B's attempt further down waits 601 s and is one
  // second outside.
  now_ += 599;
  EXPECT_EQ(unconsume(a, "WELCOME").status, 200);
  EXPECT_EQ(unconsume(a, "WELCOME").status, 404);
  // Given back: the account may take it once more, and cannot give it back again.
  EXPECT_EQ(consume(a, "welcome").status, 200);
  // This redemption is fresh and well within the ten minutes, so the refusal comes from the
  // earlier return and not from the time.
  EXPECT_EQ(unconsume(a, "WELCOME").status, 404);
  EXPECT_EQ(consume(a, "WELCOME").status, 404);

  ASSERT_EQ(consume(b, "WELCOME").status, 200);
  now_ += 601;
  EXPECT_EQ(unconsume(b, "WELCOME").status, 404);  // too late
}

TEST_F(Gifts, WrongCodesBlockAnAccountForAnHour) {
  auto config = socialConfig();
  config.social.wrongGiftCodesPerHour = 3;
  startServer(config);
  seedSocial(server_->store(), now_);
  std::string a = registerGuest();
  // The guesses GUESS0 to GUESS2 reach the limit of 3. After that even the right code gets the
  // same 404 as a wrong one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(consume(a, "GUESS" + std::to_string(i)).status, 404);
  EXPECT_EQ(consume(a, "WELCOME").status, 404);
  // A new account can redeem at once, which shows that the block is on the account and not on the
  // code or the whole server.
  EXPECT_EQ(consume(registerGuest(), "WELCOME").status, 200);
  now_ += 3601;
  // The attempt refused during the block did not count as A's redemption, so the code still pays
  // now.
  EXPECT_EQ(consume(a, "WELCOME").status, 200);
}

TEST_F(Gifts, TheAccountLinkGiftBelongsToItsOwnerAndShowsWhenUsed) {
  std::string guest = registerGuest();
  auto none = get("gift/gmail/get", guest).json()["data"][0];
  // A guest who has not linked an account gets an empty code and not an error.
  EXPECT_EQ(none["code"], "");
  ASSERT_TRUE(none["is_used_by_both"].is_boolean());
  EXPECT_FALSE(none["is_used_by_both"].get<bool>());
  EXPECT_EQ(get("gift/gmail/get", "").status, 401);

  social().setLinkGiftPayment(GiftPayment{30, 4});
  // Signing in returns a token, and the requests for the linked account use that one from here on.
  std::string linked = signIn(guest, idToken("gift@example.org"))["token"];
  std::string code = get("gift/gmail/get", linked).json()["data"][0]["code"];
  // The stranger's attempt must not use up the gift either: the owner redeems the same code right
  // after it.
  EXPECT_EQ(consume(registerGuest(), code).status, 404);  // someone else's link gift
  auto paid = consume(linked, code);
  ASSERT_EQ(paid.status, 200);
  EXPECT_EQ(paid.json()["data"][0]["balls"], 30);
  // The flag turns true after the owner's single redemption; no second account has to take part.
  EXPECT_EQ(get("gift/gmail/get", linked).json()["data"][0]["is_used_by_both"], true);
}

TEST_F(Gifts, TheBannerMetadataAnswersItsOwnShapeOnItsOwnPathEvenInMaintenance) {
  seedSocial(server_->store(), now_);
  social().setBannerMetadata(
      "telvo", 3, BannerMetadata{true, "https://example.org/a.png", "false", "https://example.org/"}, now_);
  auto answer = metadata("?gameKey=telvo");
  ASSERT_EQ(answer.status, 200) << answer.body;
  auto json = answer.json();
  EXPECT_EQ(json["data"][0]["gameKey"], "telvo");
  const auto& values = json["data"][1]["data"];
  ASSERT_TRUE(values["adbannervandrel"].is_boolean());
  EXPECT_TRUE(values["adbannervandrel"].get<bool>());
  // This value is the string "false" while adbannervandrel is a real boolean, so the two must not
  // be given the same type.
  EXPECT_EQ(values["adbannervandrel3d"], "false");
  EXPECT_EQ(values["adbannervandrellink"], "https://example.org/");
  EXPECT_EQ(metadata("?gameKey=other").status, 404);
  EXPECT_EQ(metadata("?gameKey=telvo", {{"layer", "4"}}).status, 404);
  // A missing gameKey is a bad request (400); a key or layer with no banner stored is 404.
  EXPECT_EQ(metadata("").status, 400);

  auto config = socialConfig();
  config.maintenance = true;
  // The banner is not set again after this start, so the 200 below also shows that it is kept
  // across the restart.
  startServer(config);
  EXPECT_EQ(get("news", "").status, 503);
  EXPECT_EQ(metadata("?gameKey=telvo").status, 200);
}

// The operator commands, called the way the admin dispatcher calls them.
TEST_F(Gifts, OperatorCommandsCheckTheirArgumentsAndTheSeedRunsOnce) {
  now_ = std::time(nullptr);  // the commands read times ("now+1d") on the wall clock
  std::ostringstream out, err;
  // The results are -1 for no command or one that is not a social command, 0 for done, 1 for a
  // clash with what is stored and 2 for bad arguments.
  auto run = [&](std::vector<std::string> args) { return runSocialAdmin(server_->store(), args, out, err); };
  EXPECT_EQ(run({"players-list"}), -1);
  EXPECT_EQ(run({}), -1);

  EXPECT_EQ(run({"news-post", "--title", "T", "--body", "B", "--link", "http://plain.example.org"}), 2);
  // The link must be https. The Persian title and body check that text outside ASCII comes back
  // unchanged.
  EXPECT_EQ(run({"news-post", "--title", "جام", "--body", "متن", "--link", "https://example.org/x"}), 0);
  EXPECT_EQ(get("news", "").json()["data"].back()["title"], "جام");

  EXPECT_EQ(run({"gift-create", "--code", "spring", "--balls", "50", "--tricks", "5", "--until", "now+1d"}),
            0);
  // The code was created as "spring", so this also shows that case does not make a new code.
  EXPECT_EQ(run({"gift-create", "--code", "SPRING", "--balls", "50", "--tricks", "5"}), 1);  // exists
  // 40000 is above 32767, the largest signed 16-bit value.
  EXPECT_EQ(run({"gift-create", "--code", "BIG", "--balls", "40000", "--tricks", "5"}), 2);  // over 16 bits
  EXPECT_EQ(consume(registerGuest(), "SPRING").status, 200);

  EXPECT_EQ(run({"challenge-set", "--start", "now", "--finish", "now+7d", "--max-score", "0", "--points",
                 "1,2,3", "--gold", "1,1", "--silver", "1,1", "--bronze", "1,1"}),
            2);  // the device divides by max_score
  std::vector<std::string> period{"challenge-set", "--start",  "now",      "--finish", "now+7d",
                                  "--max-score",   "900",      "--points", "1,2,3",    "--gold",
                                  "9,3",           "--silver", "6,2",      "--bronze", "3,1"};
  EXPECT_EQ(run(period), 0);
  EXPECT_EQ(run(period), 1);  // overlaps
  EXPECT_EQ(run({"link-gift-set", "--balls", "25", "--tricks", "1"}), 0);
  EXPECT_EQ(run({"banner-set", "--game-key", "telvo", "--on", "--image", "https://example.org/b.png",
                 "--image3d", "false", "--link", "https://example.org/"}),
            0);
  // Asking for on and off together is refused as a bad argument.
  EXPECT_EQ(run({"banner-set", "--game-key", "telvo", "--on", "--off"}), 2);

  // The seed adds its news item, period and code once; a second call does nothing.
  std::string fresh = registerGuest();
  seedSocial(server_->store(), now_);
  // The count is compared with itself and not with a fixed number, because the commands above have
  // already posted news.
  auto newsCount = get("news", "").json()["data"].size();
  seedSocial(server_->store(), now_);
  EXPECT_EQ(get("news", "").json()["data"].size(), newsCount);
  EXPECT_EQ(consume(fresh, "WELCOME").status, 200);
}

}  // namespace
}  // namespace vandrel::server::test
