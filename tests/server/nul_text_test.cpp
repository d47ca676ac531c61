// A NUL character in any text that could reach the store is refused with 400 on both engines:
// PostgreSQL would read "WELCOME\0XYZ" as "WELCOME" where SQLite keeps the whole text.

#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

class NulText : public SocialTest {};

TEST_F(NulText, EveryFieldThatReachesTheStoreRefusesANul) {
  ASSERT_TRUE(server_->store().social().createGiftCode(
      GiftCode{"WELCOME", 20, 3, std::nullopt, std::nullopt, std::nullopt}, now_));
  std::string me = registerGuest(), friendToken = registerGuest();
  std::string friendCode = account(friendToken)["profile"]["invite_code"];
  const std::string nul("\0", 1);
  auto body = [](const char* name, const std::string& value) { return nlohmann::json{{name, value}}.dump(); };
  auto document = validDocument();
  document["ActiveAvatar"] = "Keeper-01" + nul;
  struct Case {
    const char* what;
    const char* path;
    std::string body;
  };
  const Case cases[] = {
      {"gift code", "gift/consume", body("code", "WELCOME" + nul + "XYZ")},
      {"gift release", "gift/unconsume", body("code", "WELCOME" + nul)},
      {"invite code", "user/friendship/add", body("invite_code", friendCode + nul + "junk")},
      {"display name", "user/profile", body("display_name", "Reza" + nul)},
      {"phone number", "user/phone/register", body("number", "09123456789" + nul)},
      {"phone code", "user/phone/verify", body("code", "12345" + nul)},
      {"ID token", "auth/login", nlohmann::json{{"token", "a.b.c" + nul}, {"provider", "google"}}.dump()},
      {"progress document", "user/synchronize", body("data", document.dump())},
      {"a member name", "user/profile", "{\"display_name\\u0000\":\"Reza\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto answer = post(c.path, me, c.body);
    EXPECT_EQ(answer.status, 400) << answer.body;
  }
  // Nothing of it reached the store.
  auto mine = account(me);
  EXPECT_TRUE(mine["profile"]["display_name"].is_null());
  EXPECT_TRUE(mine["profile"]["data"].is_null());
  EXPECT_EQ(get("user/friendship", me).json()["data"], nlohmann::json::array());
  EXPECT_EQ(sql("SELECT COUNT(*) FROM gift_redemptions"), "0");
  EXPECT_EQ(sql("SELECT COUNT(*) FROM sms_outbox"), "0");
  // In the query string too.
  EXPECT_EQ(client_->send("GET", root() + "meta/read?gameKey=telvo%00x", {{"layer", "3"}}).status, 400);
  // The same requests without the NUL go through.
  EXPECT_EQ(post("gift/consume", me, body("code", "WELCOME")).status, 200);
  EXPECT_EQ(post("user/friendship/add", me, body("invite_code", friendCode)).status, 200);
}

}  // namespace
}  // namespace vandrel::server::test
