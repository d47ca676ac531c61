#pragma once
// The server fixture with a clock the test moves, signed-in players, and requests to the paths
// beside the API (identity provider, banner metadata).

#include <atomic>
#include <cstdint>
#include <string>

#include "server/server_fixture.hpp"

namespace vandrel::server::test {

class SocialTest : public ServerTest {
 protected:
  static constexpr std::int64_t kStart = 1'800'000'000;

  // The server goes before the clock it reads.
  ~SocialTest() override {
    client_.reset();
    server_.reset();
  }
  ServerConfig socialConfig();
  void SetUp() override { startServer(socialConfig()); }

  std::string root() const;  // https://127.0.0.1:PORT/
  // An ID token from the server's own identity provider.
  std::string idToken(const std::string& email);
  // POST auth/login with the guest's bearer; the answer's data[0] (or null).
  nlohmann::json signIn(const std::string& guestToken, const std::string& idToken, long expectedStatus = 200);
  AccountId idOf(const std::string& token);
  Answer uploadDocument(const std::string& token, const nlohmann::ordered_json& document);

  std::atomic<std::int64_t> now_{kStart};
};

}  // namespace vandrel::server::test
