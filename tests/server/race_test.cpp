// Two vandrel-server processes on one PostgreSQL database, many clients at once on both: what
// must happen once happens once, limits hold across the processes, and both show one board.
// Runs in the PostgreSQL pass of the suite (tools/with_postgres.sh); skipped on SQLite.

#include <latch>
#include <mutex>
#include <set>
#include <thread>

#include "server/auth/tokens.hpp"
#include "server/competition_fixture.hpp"
#include "server/server_process.hpp"
#include "server/store/sql_repository.hpp"

namespace vandrel::server::test {
namespace {

using Json = nlohmann::json;

// One request for atOnce. The path is glued straight onto a base URL, so it has no leading slash,
// and an empty token sends no Authorization header at all.
struct Call {
  std::string method, path, token, body;
  std::map<std::string, std::string> headers = {};
};

// The inherited server_ and client_ stay null here: requests go to two child processes through
// clients made on the spot. Both members below are destroyed before the base class's database_, so
// the processes are gone before their database is.
class TwoServers : public ServerTest {
 protected:
  void SetUp() override {
    if (!database_.postgresql()) GTEST_SKIP() << "two processes share a PostgreSQL database";
    // Both start at once on a fresh folder and database: one migrates, one CA and one certificate
    // serve both.
    servers_.resize(2);
    // The ServerProcess constructor returns only when its server listens or has failed, so without
    // a second thread the two starts would not overlap. The vector already has its size, and each
    // thread writes its own element.
    std::thread second([&] { servers_[1] = std::make_unique<ServerProcess>(dataDir_, database_.uri()); });
    servers_[0] = std::make_unique<ServerProcess>(dataDir_, database_.uri());
    second.join();
    // An empty base URL is how ServerProcess reports a failed start.
    for (int i = 0; i < 2; ++i)
      ASSERT_FALSE(servers_[static_cast<std::size_t>(i)]->baseUrl().empty())
          << "server " << i << " did not start: " << servers_[static_cast<std::size_t>(i)]->log();
    auto opened = SqlRepository::openPostgresql(database_.uri());
    if (auto* message = std::get_if<std::string>(&opened)) FAIL() << *message;
    store_ = std::move(std::get<std::unique_ptr<SqlRepository>>(opened));
  }

  // A guest made straight in the database (registrations are limited per address); its token.
  std::string guest() {
    std::string token = newBearerToken();
    // The store gets the token's SHA-256, the same form accountForToken is asked with; the plain
    // token is what the calls send.
    store_->createGuest({sha256(token), "race", now(), [] { return newInviteCode(); }, std::nullopt});
    return token;
  }
  static std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

  // Every call at once, alternating between the two processes; the answers in the calls' order.
  std::vector<Answer> atOnce(const std::vector<Call>& calls) {
    // Sized up front, so each thread writes its own element without a lock.
    std::vector<Answer> answers(calls.size());
    // One count per call: a thread builds its client and headers first, then waits here, so the
    // requests themselves leave together.
    std::latch ready(static_cast<std::ptrdiff_t>(calls.size()));
    std::vector<std::thread> threads;
    auto ca = dataDir_ / "tls" / "ca.pem";
    for (std::size_t i = 0; i < calls.size(); ++i)
      threads.emplace_back([&, i] {
        HttpsClient client(ca);
        const auto& call = calls[i];
        auto headers = call.headers;
        if (!call.token.empty()) headers["Authorization"] = "Bearer " + call.token;
        if (call.method == "POST") headers["Content-Type"] = "application/json";
        ready.arrive_and_wait();
        // Even indexes go to process 0 and odd ones to process 1, so the order in which a test
        // lists its calls decides who gets them. In the gift test, calls 0 to 3 of the first
        // account split two and two, and the single calls 4, 9, 14 alternate.
        answers[i] = client.send(call.method, servers_[i % 2]->baseUrl() + call.path, headers, call.body);
      });
    for (auto& t : threads) t.join();
    return answers;
  }
  static int count(const std::vector<Answer>& answers, int status) {
    return static_cast<int>(std::count_if(answers.begin(), answers.end(),
                                          [status](const Answer& a) { return a.status == status; }));
  }
  Answer getFrom(int server, const std::string& path, const std::string& token) {
    HttpsClient client(dataDir_ / "tls" / "ca.pem");
    return client.send("GET", servers_[static_cast<std::size_t>(server)]->baseUrl() + path,
                       {{"Authorization", "Bearer " + token}});
  }

  // Declared before servers_, so it is destroyed after the processes have been stopped.
  std::unique_ptr<SqlRepository> store_;
  std::vector<std::unique_ptr<ServerProcess>> servers_;
};

TEST_F(TwoServers, DemoDataSeededByTwoProcessesAtOnceIsThereOnce) {
  std::string command = std::string(VANDREL_SERVER_BINARY) + " admin seed-demo --database " +
                        database_.uri() + " --data-dir " + dataDir_.string() + " > /dev/null 2>&1";
  std::latch go(2);
  // Preset to -1, so only a command that ran and exited with 0 passes. The seeder that finds the
  // data already there must succeed as well.
  int results[2] = {-1, -1};
  std::vector<std::thread> seeders;
  for (int i = 0; i < 2; ++i)
    seeders.emplace_back([&, i] {
      go.arrive_and_wait();
      results[i] = std::system(command.c_str());
    });
  for (auto& t : seeders) t.join();
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  EXPECT_EQ(store_->social().allNews(10).size(), 1u) << "the welcome news once";
  EXPECT_EQ(store_->competitions(std::nullopt).size(), 2u) << "one tournament and one cup";
  EXPECT_EQ(store_->social().giftCodes(10).size(), 1u);
}

TEST_F(TwoServers, AGiftCodeIsPaidOncePerAccountAndNeverBeyondItsLimit) {
  // The last value is the limit on redemptions: none for RACE-ALL, three for RACE-FEW.
  ASSERT_TRUE(store_->social().createGiftCode({"RACE-ALL", 7, 1, {}, {}, {}}, now()));
  ASSERT_TRUE(store_->social().createGiftCode({"RACE-FEW", 9, 0, {}, {}, 3}, now()));
  std::vector<Call> calls;
  // 8 accounts make 40 calls: 32 for RACE-ALL, of which 8 may pay, and 8 for RACE-FEW, of which 3
  // may.
  for (int account = 0; account < 8; ++account) {
    auto token = guest();
    for (int i = 0; i < 4; ++i) calls.push_back({"POST", "gift/consume", token, R"({"code": "RACE-ALL"})"});
    calls.push_back({"POST", "gift/consume", token, R"({"code": "RACE-FEW"})"});
  }
  auto answers = atOnce(calls);
  int paidAll = 0, paidFew = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Losing the race must look like an unknown code, 404; a server error from colliding
    // transactions fails here.
    ASSERT_TRUE(answers[i].status == 200 || answers[i].status == 404) << answers[i].body;
    // The conditional picks the counter itself, and the += then applies to that one.
    if (answers[i].status == 200) (calls[i].body.find("ALL") != std::string::npos ? paidAll : paidFew) += 1;
  }
  EXPECT_EQ(paidAll, 8) << "once per account";
  EXPECT_EQ(paidFew, 3) << "never beyond the code's limit";
  // The stored counter must agree with the paid answers: a refused call may not have raised it.
  EXPECT_EQ(sql("SELECT redemptions FROM gift_codes WHERE code = 'RACE-FEW'"), "3");
}

TEST_F(TwoServers, APhoneCodeVerifiesOnceAndWrongTriesAreAllCounted) {
  auto right = guest(), wrong = guest();
  HttpsClient client(dataDir_ / "tls" / "ca.pem");
  auto request = [&](const std::string& token, const std::string& number) {
    return client.send("POST", servers_[0]->baseUrl() + "user/phone/register",
                       {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}},
                       Json{{"number", number}}.dump());
  };
  ASSERT_EQ(request(right, "9123450001").status, 200);
  // Read before the second number is requested, so the one text fetched belongs to the first. The
  // code is its last five characters.
  auto text = store_->smsOutbox(1).back().text;
  std::string code = text.substr(text.size() - 5);
  ASSERT_EQ(request(wrong, "9123450002").status, 200);

  std::vector<Call> calls;
  for (int i = 0; i < 16; ++i) {
    calls.push_back({"POST", "user/phone/verify", right, Json{{"code", code}}.dump()});
    calls.push_back({"POST", "user/phone/verify", wrong, R"({"code": "00000"})"});
  }
  auto answers = atOnce(calls);
  std::vector<Answer> rightAnswers, wrongAnswers;
  // Calls were added in pairs, right code first, so parity separates them.
  for (std::size_t i = 0; i < calls.size(); ++i) (i % 2 ? wrongAnswers : rightAnswers).push_back(answers[i]);
  EXPECT_EQ(count(rightAnswers, 200), 1) << "the code verifies once";
  EXPECT_EQ(count(rightAnswers, 410), 15) << "then none is waiting";
  // Five wrong tries void the code: four say "wrong", the fifth and every later one "too many".
  EXPECT_EQ(count(wrongAnswers, 400), 4);
  EXPECT_EQ(count(wrongAnswers, 429), 12);
  // Of the twelve 429 answers one is the fifth counted try; the other eleven found the code void
  // and no longer raise the counter.
  EXPECT_EQ(sql("SELECT attempts FROM phone_verifications WHERE number = '+989123450002'"), "5");
}

TEST_F(TwoServers, PrizesOfFinishedCompetitionsAreSettledAndConsumedOnce) {
  auto winner = guest();
  AccountId id = *store_->accountForToken(sha256(winner), now(), 0);
  // Three finished tournaments nobody has settled yet: the first callers on both processes race
  // to settle them.
  for (int i = 0; i < 3; ++i) {
    std::int64_t competition = 0;
    // The starts lie 10, 9 and 8 days back and each tournament lasts an hour, so none overlap and
    // all are over; the score at start + 60 falls inside. First place wins 301, 302 or 303 balls,
    // so the amount tells which tournament a prize came from.
    std::int64_t start = now() - 10 * kDay + i * kDay;
    ASSERT_FALSE(store_->openCompetition(
        {CompetitionKind::tournament, start, start + 3600, "", {{1, 301 + i, 1}, {std::nullopt, 0, 0}}},
        &competition));
    store_->seedScore(competition, id, 100, start + 60);
  }
  std::mutex mutex;
  // Several threads may fetch the same prize before one of them consumes it, so repeats are
  // expected; only the set of amounts is compared below.
  std::multiset<std::int64_t> reported;
  std::atomic<int> failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 12; ++t)
    threads.emplace_back([&, t] {
      HttpsClient client(dataDir_ / "tls" / "ca.pem");
      const std::string base = servers_[static_cast<std::size_t>(t % 2)]->baseUrl();
      const std::map<std::string, std::string> auth{{"Authorization", "Bearer " + winner},
                                                    {"Content-Type", "application/json"}};
      // Ten rounds bound the loop; a thread normally leaves earlier, at the 404 that says no prize
      // is waiting.
      for (int round = 0; round < 10; ++round) {
        auto prize = client.send("GET", base + "leaderboard/prize", auth);
        if (prize.status == 404) return;
        if (prize.status != 200) {
          ++failures;
          return;
        }
        {
          std::lock_guard lock(mutex);
          reported.insert(prize.json()["data"][0]["prize"]["balls"].get<std::int64_t>());
        }
        // Consuming a prize another thread has just consumed must still answer 200; that it took
        // effect once is checked in the table afterwards.
        if (client.send("POST", base + "leaderboard/prize/consume", auth, "{}").status != 200) ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(std::set<std::int64_t>(reported.begin(), reported.end()),
            (std::set<std::int64_t>{301, 302, 303}));
  EXPECT_EQ(sql("SELECT COUNT(*) FROM prize_awards"), "3") << "each settled once";
  EXPECT_EQ(sql("SELECT COUNT(*) FROM prize_awards WHERE consumed_at IS NOT NULL"), "3");
  for (int server = 0; server < 2; ++server)
    EXPECT_EQ(getFrom(server, "leaderboard/prize", winner).status, 404);
}

TEST_F(TwoServers, ScoresRacingOnBothProcessesGiveOneBoardAndOneScorePerPause) {
  // The first start seeded a running tournament with players of its own: this one follows it.
  if (auto seeded = store_->runningCompetition(CompetitionKind::tournament, now())) {
    // Closed a second back, so that the tournament opened next, which starts at now() - 1, does
    // not overlap it.
    ASSERT_FALSE(store_->closeCompetition(seeded->id, now() - 1));
  }
  std::int64_t competition = 0;
  ASSERT_FALSE(store_->openCompetition(
      {CompetitionKind::tournament, now() - 1, now() + 3600, "", {{1, 3, 0}, {std::nullopt, 1, 0}}},
      &competition));
  std::vector<std::string> players;
  std::vector<Call> calls;
  for (int i = 0; i < 12; ++i) {
    players.push_back(guest());
    // Three at once from each player: one is taken, the others fall in its pause.
    for (int j = 0; j < 3; ++j) {
      // Player 0 sends 1000 to 1002, player 1 sends 1010 to 1012, and so on. The ranges never
      // meet, so whichever of the three is taken, there are no ties and the ranking is fixed, with
      // player 0 last.
      std::int64_t score = 1000 + 10 * i + j;
      calls.push_back({"POST",
                       "leaderboard/set-score",
                       players.back(),
                       Json{{"score", std::to_string(score)}}.dump(),
                       {{"Vandrel-Signature", signatureOf(score)}}});
    }
  }
  auto answers = atOnce(calls);
  EXPECT_EQ(count(answers, 200), 12);
  EXPECT_EQ(count(answers, 429), 24);
  // Both processes are asked as the same player, so the "player" part must match too.
  auto top = [&](int server) {
    auto board = getFrom(server, "leaderboard", players[0]).json()["data"][0];
    return std::make_pair(board["top_players"], board["player"]);
  };
  auto [top0, me0] = top(0);
  auto [top1, me1] = top(1);
  // Exactly the twelve guests: players of the seeded tournament must not appear on this board.
  ASSERT_EQ(top0.size(), 12u);
  EXPECT_EQ(top0, top1) << "both processes show one board";
  EXPECT_EQ(me0, me1);
  for (std::size_t i = 0; i < top0.size(); ++i) {
    EXPECT_EQ(top0[i]["rank"], static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_LT(top0[i]["score"], top0[i - 1]["score"]);
    }
  }
  EXPECT_EQ(me0["rank"], 12) << "the lowest scores belong to the first player";
}

TEST_F(TwoServers, TheRegistrationLimitPerAddressHoldsAcrossProcesses) {
  // Each process gets 8 of the 16 calls, fewer than the limit of ten, so if each counted alone all
  // would pass; only a shared count refuses six.
  std::vector<Call> calls(16, Call{"POST", "auth/register", "", ""});
  auto answers = atOnce(calls);
  EXPECT_EQ(count(answers, 201), 10) << "the server's default: ten an hour from one address";
  EXPECT_EQ(count(answers, 429), 6);
}

}  // namespace
}  // namespace vandrel::server::test
