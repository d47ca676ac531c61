/*
 * Drives the server over HTTPS for tests with signed-in players: an ID token comes from the
 * identity provider beside the API, and auth/login trades it, with the guest's token, for an
 * account's token. An unexpected status is recorded without ending the test, and an answer of
 * another shape becomes an empty token, null or 0.
 */
#include "server/social_fixture.hpp"

namespace vandrel::server::test {

ServerConfig SocialTest::socialConfig() {
  ServerConfig config = defaultConfig();
  // Read at each call, so adding to now_ moves the running server's time without a restart.
  config.clock = [this] { return now_.load(); };
  return config;
}

std::string SocialTest::root() const {
  std::string base = server_->baseUrl();
  // Cuts by length, without a search, so the base URL must end in exactly this suffix.
  return base.substr(0, base.size() - std::string("api/v1/").size());
}

std::string SocialTest::idToken(const std::string& email) {
  auto answer = client_->send("POST", root() + "identity/token", {{"Content-Type", "application/json"}},
                              nlohmann::json{{"email", email}}.dump());
  EXPECT_EQ(answer.status, 200) << answer.body;
  auto json = answer.json();
  return json.is_object() ? json.value("id_token", "") : "";
}

nlohmann::json SocialTest::signIn(const std::string& guestToken, const std::string& token,
                                  long expectedStatus) {
  auto answer =
      post("auth/login", guestToken, nlohmann::json{{"token", token}, {"provider", "google"}}.dump());
  EXPECT_EQ(answer.status, expectedStatus) << answer.body;
  auto json = answer.json();
  if (!json.is_object() || !json["data"].is_array() || json["data"].empty()) return nullptr;
  return json["data"][0];
}

AccountId SocialTest::idOf(const std::string& token) {
  auto user = account(token);
  return user.is_object() ? user["id"].get<AccountId>() : 0;
}

Answer SocialTest::uploadDocument(const std::string& token, const nlohmann::ordered_json& document) {
  return upload(token, document.dump());
}

}  // namespace vandrel::server::test
