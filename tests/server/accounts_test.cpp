// Guest registration, the account object, the display name, and who counts as signed in.

#include <regex>

#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

// Each test gets its own fixture and so its own server start, on the default settings.
class Accounts : public ServerTest {
 protected:
  void SetUp() override { startServer(defaultConfig()); }
};

TEST_F(Accounts, AGuestRegisteredWithoutHeadersOrBodyGetsAFreshAccount) {
  auto answer = postWithoutHeaders("auth/register");
  ASSERT_EQ(answer.status, 201) << answer.body;
  auto json = answer.json();
  EXPECT_EQ(json["code"], 201);
  std::string token = json["data"][0]["token"];
  // The token is 64 lowercase hex digits.
  EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;

  auto user = account(token);
  ASSERT_TRUE(user["id"].is_number_integer()) << user;
  // The username is built from the id the server gave: id 7 reads "player7".
  EXPECT_EQ(user["username"], "player" + std::to_string(user["id"].get<long long>()));
  EXPECT_TRUE(user["email"].is_null());
  EXPECT_TRUE(user["profile"]["display_name"].is_null());
  EXPECT_TRUE(user["profile"]["data"].is_null());
  // Six characters from A-Z and 2-9, so the digits 0 and 1 never appear in a code.
  EXPECT_TRUE(std::regex_match(user["profile"]["invite_code"].get<std::string>(), std::regex("[A-Z2-9]{6}")));

  // Every registration is another account with its own token and invite code.
  auto other = account(registerGuest());
  EXPECT_NE(other["id"], user["id"]);
  EXPECT_NE(other["profile"]["invite_code"], user["profile"]["invite_code"]);
}

TEST_F(Accounts, PerPlayerEndpointsAnswer401ForAMissingEmptyUnknownRevokedOrForeignToken) {
  std::string revoked = registerGuest();
  // The token works first, so the 401 it gets below can only come from the revocation.
  ASSERT_EQ(get("user", revoked).status, 200);
  // There is no WHERE clause, so this revokes every token in the database; the one registered
  // above is the only one this test made.
  sql("UPDATE tokens SET revoked_at = 1");
  const std::string url = server_->baseUrl();
  struct Case {
    const char* what;
    std::map<std::string, std::string> headers;
  };
  // Headers are given raw, since these cases need forms that a helper taking just a token could
  // not send, such as no header at all or another scheme.
  const Case cases[] = {
      {"no header", {}},
      {"the client's empty bearer", {{"Authorization", "Bearer "}}},
      {"an unknown token", {{"Authorization", "Bearer " + std::string(64, 'a')}}},
      {"another scheme", {{"Authorization", "Basic dXNlcjpwYXNz"}}},
      {"a revoked token", {{"Authorization", "Bearer " + revoked}}},
  };
  // Five header cases against three endpoints make fifteen requests, and each must be refused both
  // in the HTTP status and in the body's own code.
  for (const auto& c : cases)
    for (const auto& [method, path] : {std::pair{"GET", "user"}, std::pair{"POST", "user/profile"},
                                       std::pair{"POST", "user/synchronize"}}) {
      auto answer = client_->send(method, url + path, c.headers, "{}");
      EXPECT_EQ(answer.status, 401) << c.what << " " << path;
      EXPECT_EQ(answer.json()["code"], 401) << c.what << " " << path;
    }
}

TEST_F(Accounts, DisplayNamesFollowTheSharedRuleAndRefusalsKeepTheOldName) {
  std::string token = registerGuest();
  struct Case {
    std::string body;
    int code;
    const char* shown;  // the name GET user shows afterwards
  };
  const Case cases[] = {
      {R"({"display_name": "  Ali   Reza 7 "})", 200, "Ali Reza 7"},
      {R"({"display_name": "Sixteen chars ok"})", 200, "Sixteen chars ok"},
      {R"({"display_name": "Seventeen chars!!"})", 400, "Sixteen chars ok"},
      {R"({"display_name": "Seventeen charsxx"})", 400, "Sixteen chars ok"},
      {R"({"display_name": "   "})", 400, "Sixteen chars ok"},
      {R"({"display_name": "\u0639\u0644\u06cc"})", 200, "\u0639\u0644\u06cc"},  // Persian letters
      // Sixteen Persian letters and digits fit (characters, not bytes); a seventeenth does not.
      {R"({"display_name": "\u0645\u0647\u200c\u0633\u0627 \u06f1\u06f2\u06f3 abcdef"})", 200,
       "\u0645\u0647\u200c\u0633\u0627 \u06f1\u06f2\u06f3 abcdef"},
      {R"({"display_name": "\u0645\u0647\u200c\u0633\u0627 \u06f1\u06f2\u06f3 abcdefg"})", 400,
       "\u0645\u0647\u200c\u0633\u0627 \u06f1\u06f2\u06f3 abcdef"},
      {R"({"display_name": "\u200c\u200c"})", 400,
       "\u0645\u0647\u200c\u0633\u0627 \u06f1\u06f2\u06f3 abcdef"},
      {R"({"display_name": "\u0639\u064e\u0644\u06cc"})", 400,
       "\u0645\u0647\u200c\u0633\u0627 \u06f1\u06f2\u06f3 abcdef"},  // a vowel mark
      {R"({"display_name": "Sixteen chars ok"})", 200, "Sixteen chars ok"},
      {R"({"display_name": "tab\there"})", 400, "Sixteen chars ok"},
      {R"({"display_name": 12})", 400, "Sixteen chars ok"},
      {R"({"name": "Sara"})", 400, "Sixteen chars ok"},
      {"not json", 400, "Sixteen chars ok"},
      {R"({"display_name": "Sara"})", 200, "Sara"},
  };
  for (const auto& c : cases) {
    auto answer = post("user/profile", token, c.body);
    EXPECT_EQ(answer.status, c.code) << c.body;
    EXPECT_EQ(answer.json()["code"], c.code) << c.body;
    // Only an accepted change is expected to return the new name in its answer, so the data array
    // is not read on a refusal.
    if (c.code == 200) {
      EXPECT_EQ(answer.json()["data"][0]["display_name"], c.shown);
    }
    // The name is read back with a separate request after every case, which would catch a refusal
    // that had stored the name anyway.
    EXPECT_EQ(account(token)["profile"]["display_name"], c.shown) << c.body;
  }
}

}  // namespace
}  // namespace vandrel::server::test
