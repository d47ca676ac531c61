// What a stolen or replayed credential can do: an ID token exchanged twice, ID tokens with claims
// at their limits or missing, an address the provider did not verify, bearer tokens that outlive
// their use, and a logout.

#include <jwt.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "server/identity/id_tokens.hpp"
#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

class TokenAbuse : public SocialTest {
 protected:
  // An ID token signed with the server's own identity key, with exactly these claims.
  std::string signedToken(const nlohmann::json& claims) {
    std::ifstream file(dataDir_ / "identity" / "signing.key");
    std::stringstream pem;
    pem << file.rdbuf();
    std::string key = pem.str();
    auto opened = LocalIdentityProvider::open(dataDir_, "vandrel-local-identity", "vandrel-web-client");
    std::string kid = std::get<std::unique_ptr<LocalIdentityProvider>>(opened)->publicKey().kid;
    jwt_t* jwt = nullptr;
    jwt_new(&jwt);
    jwt_add_header(jwt, "kid", kid.c_str());
    jwt_add_grants_json(jwt, claims.dump().c_str());
    jwt_set_alg(jwt, JWT_ALG_ES256, reinterpret_cast<const unsigned char*>(key.data()),
                static_cast<int>(key.size()));
    char* text = jwt_encode_str(jwt);
    std::string out = text ? text : "";
    free(text);
    jwt_free(jwt);
    return out;
  }
  nlohmann::json claims(const std::string& email) {
    return {{"iss", "vandrel-local-identity"},
            {"aud", "vandrel-web-client"},
            {"sub", "local-abuse"},
            {"email", email},
            {"email_verified", true},
            {"iat", now_.load()},
            {"exp", now_.load() + 3600}};
  }
};

TEST_F(TokenAbuse, AnIdTokenIsExchangedOnceOnly) {
  std::string token = idToken("once@example.org");
  auto first = signIn(registerGuest(), token);
  ASSERT_TRUE(first.is_object());
  // The same token again, from another guest or the same one, mints nothing.
  signIn(registerGuest(), token, 401);
  now_ += 1800;
  signIn(registerGuest(), token, 401);
  // A fresh token for the same address still signs in.
  signIn(registerGuest(), idToken("once@example.org"));
}

TEST_F(TokenAbuse, ClaimsAtTheirLimitsOrMissingAreRefusedWithoutTrustingThem) {
  struct Case {
    const char* what;
    nlohmann::json claims;
  };
  auto base = claims("edge@example.org");
  auto without = [&](const char* name) {
    auto c = base;
    c.erase(name);
    return c;
  };
  auto with = [&](const char* name, nlohmann::json value) {
    auto c = base;
    c[name] = std::move(value);
    return c;
  };
  const Case cases[] = {
      {"exp at the largest integer", with("exp", std::numeric_limits<std::int64_t>::max())},
      {"exp at the smallest integer", with("exp", std::numeric_limits<std::int64_t>::min())},
      {"exp a year ahead", with("exp", now_.load() + 365 * 86400)},
      {"iat missing", without("iat")},
      {"iat at the largest integer", with("iat", std::numeric_limits<std::int64_t>::max())},
      {"address not verified", with("email_verified", false)},
      {"address verification missing", without("email_verified")},
  };
  std::string guest = registerGuest();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto answer = post("auth/login", guest,
                       nlohmann::json{{"token", signedToken(c.claims)}, {"provider", "google"}}.dump());
    EXPECT_EQ(answer.status, 401) << answer.body;
    EXPECT_TRUE(account(guest)["email"].is_null()) << "an unverified address was stored";
  }
  // The same claims untouched pass, so each refusal is about what its case changed.
  signIn(guest, signedToken(base));
  EXPECT_EQ(account(guest)["email"], "edge@example.org");
}

TEST_F(TokenAbuse, BearerTokensLapseAfterDisuseAndUseRenewsThem) {
  auto config = socialConfig();
  config.tokenLifetimeSeconds = 3 * 86400;
  startServer(config);
  std::string token = registerGuest();
  for (int day = 0; day < 5; ++day) {  // used every other day: never lapses
    now_ += 2 * 86400;
    EXPECT_EQ(get("user", token).status, 200) << "day " << 2 * (day + 1);
  }
  now_ += 3 * 86400;
  EXPECT_EQ(get("user", token).status, 401);
}

TEST_F(TokenAbuse, LogoutRevokesOnlyTheCallingToken) {
  std::string guest = registerGuest();
  auto linked = signIn(guest, idToken("leave@example.org"));
  std::string other = linked["token"];
  EXPECT_EQ(post("auth/logout", other, "").status, 200);
  EXPECT_EQ(get("user", other).status, 401);
  EXPECT_EQ(post("auth/logout", other, "").status, 401);
  EXPECT_EQ(get("user", guest).status, 200);  // the account's other token lives on
}

}  // namespace
}  // namespace vandrel::server::test
