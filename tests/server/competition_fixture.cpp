/*
 * Runs the competition tests against a server whose time is now_, so a test passes hours or days
 * by adding to it. Competitions are opened straight in the store, while scores, names and phone
 * checks travel over HTTP as a client sends them. The helpers work through the current server, so
 * a test that wants other settings restarts it before opening anything.
 */
#include "server/competition_fixture.hpp"

#include "base/digest.hpp"

namespace vandrel::server::test {

std::string signatureOf(std::int64_t whole) {
  return base::hexLower(base::sha1(std::to_string(whole)));
}

ServerConfig CompetitionTest::competitionConfig() {
  auto config = defaultConfig();
  // Reads now_ on each call through this, so the fixture has to outlive the server.
  config.clock = [this] { return now_.load(); };
  config.competition.minSecondsBetweenScores = 0;
  config.competition.maxScorePerRun = 100'000;
  return config;
}

void CompetitionTest::SetUp() {
  startServer(competitionConfig());
}

std::int64_t CompetitionTest::open(CompetitionKind kind, std::int64_t days, std::int64_t startOffset) {
  NewCompetition n;
  n.kind = kind;
  n.startAt = now_ + startOffset;
  // Days count from the start, not from now: the defaults finish 6 days and 23 hours ahead.
  n.finishAt = n.startAt + days * kDay;
  n.caption = kind == CompetitionKind::cup ? "cup caption" : "";
  // The row without a place is the catch-all for everyone below third.
  n.prizes = {{1, 300, 30}, {2, 200, 20}, {3, 100, 10}, {std::nullopt, 10, 1}};
  std::int64_t id = 0;
  auto refusal = server_->store().openCompetition(n, &id);
  EXPECT_FALSE(refusal) << *refusal;
  return id;
}

Answer CompetitionTest::submit(const std::string& path, const std::string& token,
                               const std::string& scoreText, std::optional<std::string> signature) {
  if (!signature) {
    double value = std::strtod(scoreText.c_str(), nullptr);
    // The cast drops the fraction, so "1234.5" is signed as 1234 while the body keeps the full
    // text.
    signature = signatureOf(static_cast<std::int64_t>(value));
  }
  return client_->send("POST", server_->baseUrl() + path,
                       {{"Authorization", "Bearer " + token},
                        {"Vandrel-Signature", *signature},
                        {"Content-Type", "application/json"}},
                       nlohmann::json{{"score", scoreText}}.dump());
}

std::string CompetitionTest::lastCode() {
  auto outbox = server_->store().smsOutbox(1);
  if (outbox.empty()) return {};
  const auto& text = outbox.back().text;
  // Relies on the message ending in its five-character code.
  return text.substr(text.size() - 5);
}

bool CompetitionTest::verifyPhone(const std::string& token, const std::string& number) {
  if (post("user/phone/register", token, nlohmann::json{{"number", number}}.dump()).status != 200)
    return false;
  return post("user/phone/verify", token, nlohmann::json{{"code", lastCode()}}.dump()).status == 200;
}

std::string CompetitionTest::player(const std::string& name) {
  auto token = registerGuest();
  EXPECT_EQ(post("user/profile", token, nlohmann::json{{"display_name", name}}.dump()).status, 200);
  return token;
}

std::int64_t CompetitionTest::accountId(const std::string& token) {
  return account(token)["id"].get<std::int64_t>();
}

nlohmann::json CompetitionTest::data(const Answer& answer) {
  EXPECT_EQ(answer.status, 200) << answer.body;
  auto json = answer.json();
  if (!json.is_object() || !json.contains("data")) return nlohmann::json();
  EXPECT_EQ(json["code"], 200);
  const auto& d = json["data"];
  // Empty data becomes null, so a lookup by key yields null and fails its comparison.
  if (d.is_array()) return d.empty() ? nlohmann::json() : d[0];
  return d;
}

}  // namespace vandrel::server::test
