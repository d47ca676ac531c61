// Guessing codes stays slow: wrong gift and invite codes are limited per account and per address,
// and the limit is checked and counted with the lookup, so parallel guesses cannot overshoot it.

#include <future>
#include <vector>

#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

// Drives the server over HTTPS with wrong codes until a limit is reached, then tries a real one. A
// refused try gets the same 404 as an unknown code, so only a code known to be good can show that
// the limit is at work. Moving now_ past the hour must let that same code through.
class WrongCodes : public SocialTest {
 protected:
  long addFriend(const std::string& token, const std::string& code) {
    return post("user/friendship/add", token, nlohmann::json{{"invite_code", code}}.dump()).status;
  }
  std::string inviteCodeOf(const std::string& token) { return account(token)["profile"]["invite_code"]; }
};

TEST_F(WrongCodes, WrongInviteCodesAreLimitedPerAccountAndPerAddress) {
  auto config = socialConfig();
  config.social.wrongInviteCodesPerHour = 3;
  config.social.wrongCodesPerHourPerAddress = 5;
  startServer(config);
  std::string me = registerGuest(), other = registerGuest(), friendOf = registerGuest();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(addFriend(me, "ZZZZZ" + std::to_string(i)), 404);
  EXPECT_EQ(addFriend(me, inviteCodeOf(friendOf)), 404) << "the account's hour is used up";
  // The address's allowance is shared by its accounts.
  EXPECT_EQ(addFriend(other, "YYYYY1"), 404);
  // The fifth wrong code from this address, 3 + 2, but only the second of this account's three, so
  // the refusal below can come only from the address's limit.
  EXPECT_EQ(addFriend(other, "YYYYY2"), 404);
  EXPECT_EQ(addFriend(other, inviteCodeOf(friendOf)), 404) << "the address's hour is used up";
  now_ += 3601;
  EXPECT_EQ(addFriend(me, inviteCodeOf(friendOf)), 200);
  EXPECT_EQ(addFriend(other, inviteCodeOf(friendOf)), 200);
}

TEST_F(WrongCodes, ParallelWrongGiftCodesNeverLookUpMoreThanTheLimit) {
  auto config = socialConfig();
  config.ioThreads = 8;
  startServer(config);
  ASSERT_TRUE(server_->store().social().createGiftCode(
      GiftCode{"REALONE", 5, 0, std::nullopt, std::nullopt, std::nullopt}, now_));
  std::string me = registerGuest();
  std::vector<std::future<long>> guesses;
  // std::launch::async gives each guess its own thread; deferred calls would run one by one in
  // get() and never race.
  for (int i = 0; i < 40; ++i)
    guesses.push_back(std::async(std::launch::async, [&, i] {
      HttpsClient client(server_->caCertificate());
      return client
          .send("POST", server_->baseUrl() + "gift/consume",
                {{"Authorization", "Bearer " + me}, {"Content-Type", "application/json"}},
                nlohmann::json{{"code", "GUESS" + std::to_string(i)}}.dump())
          .status;
    }));
  for (auto& g : guesses) EXPECT_EQ(g.get(), 404);
  // Of the 40 guesses exactly 10 may be recorded; the other 30 get their 404 without adding a row.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM rate_events WHERE scope = 'wrong gift codes' AND key = '" +
                std::to_string(idOf(me)) + "'"),
            "10");
  EXPECT_EQ(post("gift/consume", me, R"({"code":"REALONE"})").status, 404);
  now_ += 3601;
  EXPECT_EQ(post("gift/consume", me, R"({"code":"REALONE"})").status, 200);
}

}  // namespace
}  // namespace vandrel::server::test
