#pragma once
// A server on a clock the test moves, with helpers for competitions, signed scores and the
// phone check through the SMS outbox.

#include <atomic>

#include "server/server_fixture.hpp"

namespace vandrel::server::test {

inline constexpr std::int64_t kStart = 1'800'000'000;  // the clock at the start of every test
inline constexpr std::int64_t kDay = 24 * 3600;

class CompetitionTest : public ServerTest {
 protected:
  void SetUp() override;
  // The settings every test starts from (no pause between scores).
  ServerConfig competitionConfig();

  // Opens one from now - 1 h for `days`, with the default prize table (3 places and the rest);
  // returns its id.
  std::int64_t open(CompetitionKind kind, std::int64_t days = 7, std::int64_t startOffset = -3600);
  // POST of {"score": text} with the signature of trunc(value) (or the given one).
  Answer submit(const std::string& path, const std::string& token, const std::string& scoreText,
                std::optional<std::string> signature = std::nullopt);
  // Registers `number` and verifies it with the code from the outbox; true when both answered 200.
  bool verifyPhone(const std::string& token, const std::string& number);
  // The code of the newest outbox message.
  std::string lastCode();
  // A new guest with a display name.
  std::string player(const std::string& name);
  std::int64_t accountId(const std::string& token);
  // data[0] of a 200 answer (the whole data when it is an object).
  nlohmann::json data(const Answer& answer);

  std::atomic<std::int64_t> now_{kStart};
};

std::string signatureOf(std::int64_t whole);

}  // namespace vandrel::server::test
