// POST auth/login with ID tokens from the local identity provider: linking the calling guest,
// signing in to an existing account (and the 409 on its stale guest upload), and the refusals.

#include <jwt.h>

#include <algorithm>
#include <cstdlib>

#include "server/identity/id_tokens.hpp"
#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

class SignIn : public SocialTest {};

TEST_F(SignIn, TheFirstSignInLinksTheCallingGuestInPlace) {
  std::string guest = registerGuest();
  auto before = account(guest);
  auto result = signIn(guest, idToken("Reza@Example.org"));
  ASSERT_TRUE(result.is_object());
  // A JSON boolean: only the boolean false selects the client's existing-account branch.
  ASSERT_TRUE(result["is_first_time"].is_boolean()) << result;
  EXPECT_TRUE(result["is_first_time"].get<bool>());
  std::string linked = result["token"];
  EXPECT_NE(linked, guest);

  auto after = account(linked);
  EXPECT_EQ(after["id"], before["id"]);
  EXPECT_EQ(after["username"], before["username"]);
  EXPECT_EQ(after["profile"]["invite_code"], before["profile"]["invite_code"]);
  EXPECT_EQ(after["email"], "Reza@Example.org");
  // The guest's own token still reaches the same account (two devices may play it).
  EXPECT_EQ(account(guest)["id"], before["id"]);

  // The account-link gift exists from now on.
  auto gift = get("gift/gmail/get", linked).json()["data"][0];
  EXPECT_EQ(gift["code"].get<std::string>().rfind("LINK-", 0), 0u) << gift;
  EXPECT_EQ(gift["is_used_by_both"], false);
}

TEST_F(SignIn, AnExistingAccountWithProgressAnswersFalseAndHoldsBackTheGuestsLoweringUpload) {
  std::string first = registerGuest();
  auto doc = validDocument();
  doc["BestLevel"] = 40;
  ASSERT_EQ(uploadDocument(first, doc).status, 200);
  auto owner = signIn(first, idToken("sara@example.org"));
  AccountId ownerId = idOf(owner["token"]);

  // Another phone signs in to the same address.
  std::string secondGuest = registerGuest();
  auto again = signIn(secondGuest, idToken("sara@example.org"));
  ASSERT_TRUE(again["is_first_time"].is_boolean());
  EXPECT_FALSE(again["is_first_time"].get<bool>());
  std::string token = again["token"];
  EXPECT_EQ(idOf(token), ownerId);

  // The guest's snapshot (lower best level) arrives first: 409, the account's document stays.
  auto stale = validDocument();
  stale["BestLevel"] = 3;
  EXPECT_EQ(uploadDocument(token, stale).status, 409);
  EXPECT_EQ(nlohmann::json::parse(account(token)["profile"]["data"].get<std::string>())["BestLevel"], 40);
  // Progress that does not lower the best level goes through, and after the hold so does any.
  doc["Balls"] = 999;
  EXPECT_EQ(uploadDocument(token, doc).status, 200);
  now_ += 3600;
  EXPECT_EQ(uploadDocument(token, stale).status, 200);
  // The version that was current at the sign-in stays as a restore point.
  auto history = server_->store().progressHistory(ownerId);
  EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const HistoryEntry& e) {
    return e.reason == "restore point" && e.bestLevel == 40;
  }));
}

TEST_F(SignIn, AnExistingAccountWithoutADocumentIsTreatedAsNewSoTheClientUploads) {
  signIn(registerGuest(), idToken("empty@example.org"));
  auto again = signIn(registerGuest(), idToken("empty@example.org"));
  EXPECT_TRUE(again["is_first_time"].get<bool>());
}

// A token with the right claims, signed the way an attacker who knows only the public key could.
std::string unsignedOrHmacToken(const IdTokenKey& key, std::int64_t now, jwt_alg_t alg) {
  jwt_t* jwt = nullptr;
  jwt_new(&jwt);
  jwt_add_header(jwt, "kid", key.kid.c_str());
  jwt_add_grant(jwt, "iss", "vandrel-local-identity");
  jwt_add_grant(jwt, "aud", "vandrel-web-client");
  jwt_add_grant(jwt, "sub", "attacker");
  jwt_add_grant(jwt, "email", "attacker@example.org");
  jwt_add_grant_int(jwt, "exp", static_cast<long>(now + 3600));
  if (alg == JWT_ALG_NONE)
    jwt_set_alg(jwt, JWT_ALG_NONE, nullptr, 0);
  else
    jwt_set_alg(jwt, alg, reinterpret_cast<const unsigned char*>(key.publicKeyPem.data()),
                static_cast<int>(key.publicKeyPem.size()));
  char* text = jwt_encode_str(jwt);
  std::string out = text ? text : "";
  std::free(text);
  jwt_free(jwt);
  return out;
}

TEST_F(SignIn, ForgedExpiredAndForeignIdTokensAreRefusedAndTheGuestStaysAGuest) {
  auto provider = [&](const std::filesystem::path& dir, const std::string& issuer,
                      const std::string& audience) {
    auto opened = LocalIdentityProvider::open(dir, issuer, audience);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<LocalIdentityProvider>>(opened));
    return std::move(std::get<std::unique_ptr<LocalIdentityProvider>>(opened));
  };
  // Same key as the server's (same folder), other claims; and a key of its own elsewhere.
  auto sameKeyOtherAudience = provider(dataDir_, "vandrel-local-identity", "someone-else");
  auto sameKeyOtherIssuer = provider(dataDir_, "elsewhere", "vandrel-web-client");
  auto sameKey = provider(dataDir_, "vandrel-local-identity", "vandrel-web-client");
  auto otherKey = provider(dataDir_ / "other", "vandrel-local-identity", "vandrel-web-client");
  std::string good = sameKey->issue("x@example.org", now_);
  std::string tampered = good;
  tampered[good.find('.') + 5] = tampered[good.find('.') + 5] == 'A' ? 'B' : 'A';  // the claims changed

  struct Case {
    const char* what;
    std::string token;
  };
  const Case cases[] = {
      {"signed by an unknown key", otherKey->issue("x@example.org", now_)},
      {"claims changed after signing", tampered},
      {"expired an hour ago", sameKey->issue("x@example.org", now_ - 7200, 3600)},
      {"issued for another client", sameKeyOtherAudience->issue("x@example.org", now_)},
      {"from another issuer", sameKeyOtherIssuer->issue("x@example.org", now_)},
      {"HMAC keyed with the public key", unsignedOrHmacToken(sameKey->publicKey(), now_, JWT_ALG_HS256)},
      {"not signed at all", unsignedOrHmacToken(sameKey->publicKey(), now_, JWT_ALG_NONE)},
      {"not a token", "abc.def.ghi"},
  };
  std::string guest = registerGuest();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto answer =
        post("auth/login", guest, nlohmann::json{{"token", c.token}, {"provider", "google"}}.dump());
    EXPECT_EQ(answer.status, 401) << answer.body;
    EXPECT_TRUE(account(guest)["email"].is_null());
  }
  // The well-formed one passes, so the refusals above are about what each case changed.
  EXPECT_EQ(post("auth/login", guest, nlohmann::json{{"token", good}, {"provider", "google"}}.dump()).status,
            200);

  EXPECT_EQ(post("auth/login", guest, nlohmann::json{{"token", good}, {"provider", "apple"}}.dump()).status,
            400);
  EXPECT_EQ(post("auth/login", guest, R"({"provider":"google"})").status, 400);
}

TEST_F(SignIn, SignInsAndIdTokensAreRateLimitedPerAddress) {
  auto config = socialConfig();
  config.social.signInsPerHourPerAddress = 2;
  startServer(config);
  std::string guest = registerGuest();
  idToken("limit@example.org");
  idToken("limit@example.org");
  EXPECT_EQ(client_->send("POST", root() + "identity/token", {}, R"({"email":"limit@example.org"})").status,
            429);
  // Each ID token is good for one sign-in: more of them straight from the provider's key.
  auto opened = LocalIdentityProvider::open(dataDir_, "vandrel-local-identity", "vandrel-web-client");
  auto& provider = *std::get<std::unique_ptr<LocalIdentityProvider>>(opened);
  signIn(guest, provider.issue("limit@example.org", now_));
  signIn(guest, provider.issue("limit@example.org", now_));
  signIn(guest, provider.issue("limit@example.org", now_), 429);
  now_ += 3601;
  signIn(guest, provider.issue("limit@example.org", now_));
}

TEST_F(SignIn, TheIdentityProviderPublishesItsKeyAndRefusesWhatIsNotAnAddress) {
  auto keys = client_->send("GET", root() + "identity/keys", {}).json();
  ASSERT_TRUE(keys["keys"].is_array());
  EXPECT_EQ(keys["keys"][0]["alg"], "ES256");
  for (const char* body : {R"({"email":"no-at-sign"})", R"({"email":"a b@example.org"})", R"({})", "x"})
    EXPECT_EQ(client_->send("POST", root() + "identity/token", {}, body).status, 400) << body;
  EXPECT_EQ(client_->send("GET", root() + "identity/token", {}).status, 405);
}

}  // namespace
}  // namespace vandrel::server::test
