// The operator's commands for tournaments, the cup and the SMS outbox, and the seed of a fresh
// data folder, seen through the endpoints the client reads.

#include <sstream>

#include "server/admin/competition_commands.hpp"
#include "server/competition_fixture.hpp"

namespace vandrel::server::test {
namespace {

using Json = nlohmann::json;

// Commands act directly on the running server's store while the checks mostly read HTTP answers,
// so a command has to take effect without a restart.
class CompetitionAdmin : public CompetitionTest {
 protected:
  // Runs one command at the test's clock; the exit code, with what it printed in out_ and err_.
  int run(std::vector<std::string> args) {
    // Appended to every command so that it judges open, planned and finished by the same now_ the
    // server's clock returns.
    args.push_back("--now");
    args.push_back(std::to_string(now_.load()));
    // Emptied on each run, so out_ holds only the latest command's output; copy it first if an
    // earlier listing is still needed.
    out_.str({});
    err_.str({});
    return runCompetitionAdmin(server_->store(), args, out_, err_);
  }
  std::ostringstream out_, err_;
};

// Exit codes tell the cases apart: -1 for a command that is not handled here, 2 for malformed
// usage, 1 for a well-formed request that is refused.
TEST_F(CompetitionAdmin, OtherCommandsAndBadUsageAreTold) {
  std::ostringstream out, err;
  // Called directly because run() appends --now, which would make the empty argument list
  // non-empty.
  EXPECT_EQ(runCompetitionAdmin(server_->store(), {"news", "post"}, out, err), -1);
  EXPECT_EQ(runCompetitionAdmin(server_->store(), {}, out, err), -1);
  EXPECT_EQ(run({"tournament"}), 2);
  EXPECT_EQ(run({"tournament", "open"}), 2) << "no finish";
  // A prize entry needs three parts, place:balls:tricks; "1:300" has no tricks, so it fails as
  // usage rather than as a refused table.
  EXPECT_EQ(run({"tournament", "open", "--days", "2", "--prizes", "1:300"}), 2);
  EXPECT_EQ(run({"tournament", "open", "--days", "2", "--prizes", "1:300:30,2:200:20"}), 1)
      << "a table without its catch-all: " << err_.str();
  // This table has its catch-all but jumps from place 1 to place 3, so it parses and is then
  // refused.
  EXPECT_EQ(run({"tournament", "open", "--days", "2", "--prizes", "1:300:30,3:1:1,rest:1:1"}), 1);
  EXPECT_EQ(run({"tournament", "close", "77"}), 1);
  EXPECT_EQ(run({"cup", "caption", "1"}), 2);
}

TEST_F(CompetitionAdmin, OpenListPrizesCaptionAndCloseDriveWhatTheClientSees) {
  ASSERT_EQ(run({"tournament", "open", "--days", "7", "--prizes", "1:500:50,rest:5:0"}), 0) << err_.str();
  // Starts one hour into the seven-day tournament and ends an hour later, so it lies wholly inside
  // it.
  EXPECT_EQ(run({"tournament", "open", "--start", std::to_string(now_ + 3600), "--hours", "1"}), 1)
      << "tournaments never overlap";
  // A cup may be planned while a tournament runs: the overlap refused above is between two
  // tournaments.
  ASSERT_EQ(
      run({"cup", "open", "--start", std::to_string(now_ + 3600), "--finish", std::to_string(now_ + 7200)}),
      0);
  auto cups = server_->store().competitions(CompetitionKind::cup);
  ASSERT_EQ(cups.size(), 1u);
  auto cupId = std::to_string(cups[0].id);
  // The caption is served although the cup starts only in an hour, and its non-ASCII text must
  // come back unchanged.
  EXPECT_EQ(run({"cup", "caption", cupId, "\u062c\u0627\u0645 \u06f1"}), 0);
  EXPECT_EQ(data(get("leaderboard/scope/text", ""))["text"], "\u062c\u0627\u0645 \u06f1");
  EXPECT_EQ(run({"tournament", "close", cupId}), 1) << "a cup is not a tournament";

  ASSERT_EQ(run({"tournament", "list"}), 0);
  EXPECT_NE(out_.str().find("open"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("1:500:50,rest:5:0"), std::string::npos) << out_.str();
  auto id = std::to_string(server_->store().competitions(CompetitionKind::tournament)[0].id);

  auto first = registerGuest(), second = registerGuest();
  ASSERT_EQ(submit("leaderboard/set-score", first, "900").status, 200);
  ASSERT_EQ(submit("leaderboard/set-score", second, "800").status, 200);
  // Replaces the table after scores are already in; the three prizes expected next are places 1
  // and 2 plus the rest.
  EXPECT_EQ(run({"tournament", "prizes", id, "1:400:40,2:40:4,rest:1:0"}), 0) << err_.str();
  EXPECT_EQ(data(get("leaderboard", first))["prizes"].size(), 3u);

  // Ten minutes on, the tournament has days left and the cup is still 50 minutes from its start,
  // so closing means something different for each.
  now_ += 600;
  ASSERT_EQ(run({"tournament", "close", id}), 0) << err_.str();
  EXPECT_EQ(data(get("leaderboard/status", ""))["is_open"], 0);
  EXPECT_EQ(submit("leaderboard/set-score", first, "999").status, 409);
  // Paid from the replaced table: 900 beats 800, and place 1 gives 400 balls and 40 tricks, not
  // the 500 and 50 it was opened with.
  EXPECT_EQ(data(get("leaderboard/prize", first))["prize"],
            (Json{{"rank", 1}, {"balls", 400}, {"tricks", 40}}));
  // Closing early moves the finish from seven days after the opening to the moment of the command.
  EXPECT_EQ(data(get("leaderboard", second))["finish_timestamp"], now_.load());
  EXPECT_EQ(run({"tournament", "prizes", id, "1:1:1,rest:0:0"}), 1) << "paid out already";
  EXPECT_EQ(run({"tournament", "close", id}), 1);

  EXPECT_EQ(run({"cup", "close", cupId}), 0) << "a planned cup is removed";
  EXPECT_TRUE(server_->store().competitions(CompetitionKind::cup).empty());
}

TEST_F(CompetitionAdmin, AScoreTakenOffBeforeThePayOutWinsNothing) {
  // One day counted from an hour ago leaves 23 hours, so adding kDay below passes the finish by an
  // hour.
  auto id = std::to_string(open(CompetitionKind::tournament, 1));
  auto cheat = registerGuest(), honest = registerGuest();
  ASSERT_EQ(submit("leaderboard/set-score", cheat, "99999").status, 200);
  ASSERT_EQ(submit("leaderboard/set-score", honest, "1234.5").status, 200);
  ASSERT_EQ(run({"tournament", "board", id}), 0);
  // rfind with position 0 matches only at the start of the text, so this requires the first line
  // of the board to be the 99999 score.
  EXPECT_EQ(out_.str().rfind("1  account " + std::to_string(accountId(cheat)), 0), 0u) << out_.str();
  EXPECT_NE(out_.str().find("1234.5"), std::string::npos) << "exact scores for review: " << out_.str();

  ASSERT_EQ(run({"tournament", "remove-score", id, std::to_string(accountId(cheat))}), 0) << err_.str();
  EXPECT_EQ(data(get("leaderboard", honest))["player"]["rank"], 1);
  now_ += kDay;
  EXPECT_EQ(get("leaderboard/prize", cheat).status, 404);
  EXPECT_EQ(data(get("leaderboard/prize", honest))["prize"]["rank"], 1);
  // The final rank counts the removal too, and the next line shows that a tournament result does
  // not leak into the cup's.
  EXPECT_EQ(server_->store().bestFinalRank(CompetitionKind::tournament, accountId(honest), now_), 1);
  EXPECT_FALSE(server_->store().bestFinalRank(CompetitionKind::cup, accountId(honest), now_));
  EXPECT_EQ(run({"tournament", "remove-score", id, std::to_string(accountId(honest))}), 1) << "paid out";
}

// The signature proves nothing a forger cannot compute: a score beyond what one run can reach
// (the record course's points a second times the longest run) never reaches the board, and the
// operator sees it among the held scores.
TEST_F(CompetitionAdmin, ScoresBeyondWhatARunCanReachAreHeldForTheOperator) {
  auto config = competitionConfig();
  // Raised from the fixture's 100'000 so that points per second times the longest run is the limit
  // under test.
  config.competition.maxScorePerRun = 1'000'000;
  startServer(config);
  auto id = open(CompetitionKind::tournament);
  auto forger = player("Forger"), honest = player("Honest");
  const auto bound = config.competition.scorePerSecondOfPlay * config.competition.longestRunSeconds;
  // submit signs each score correctly, so the refusal comes from the value alone. The limit is
  // inclusive: bound + 1 is refused and bound is accepted.
  EXPECT_EQ(submit("leaderboard/set-score", forger, "1000000").status, 400);
  EXPECT_EQ(submit("leaderboard/set-score", forger, std::to_string(bound + 1)).status, 400);
  EXPECT_EQ(submit("leaderboard/set-score", honest, std::to_string(bound)).status, 200);
  auto board = data(get("leaderboard", honest))["top_players"];
  ASSERT_EQ(board.size(), 1u) << board;
  EXPECT_EQ(board[0]["display_name"], "Honest");
  ASSERT_EQ(run({"tournament", "held", std::to_string(id)}), 0) << err_.str();
  // Held scores belong to one competition and list the refused value beside its account; the
  // accepted player must not appear.
  auto listed = out_.str();
  EXPECT_NE(listed.find("account " + std::to_string(accountId(forger)) + "  1000000"), std::string::npos)
      << listed;
  EXPECT_EQ(listed.find("account " + std::to_string(accountId(honest))), std::string::npos) << listed;
}

TEST_F(CompetitionAdmin, TheSmsOutboxShowsTheCodesSent) {
  auto me = registerGuest();
  // The number is sent without a country code, yet the outbox lists it with +98 in front.
  ASSERT_EQ(post("user/phone/register", me, R"({"number": "9123456789"})").status, 200);
  ASSERT_EQ(run({"sms-outbox"}), 0);
  EXPECT_NE(out_.str().find("+989123456789"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(lastCode()), std::string::npos) << out_.str();
  EXPECT_EQ(run({"sms-outbox", "--latest", "0"}), 2);
}

TEST_F(CompetitionAdmin, TheSeedGivesAFreshFolderRunningBoardsOnce) {
  seedCompetition(server_->store(), now_);
  // Seeding again a minute later must add nothing: two competitions in total, one tournament and
  // one cup, both open.
  seedCompetition(server_->store(), now_ + 60);
  EXPECT_EQ(server_->store().competitions(std::nullopt).size(), 2u);
  EXPECT_EQ(data(get("leaderboard/status", ""))["is_open"], 1);
  EXPECT_EQ(data(get("leaderboard/scope/status", ""))["is_open"], 1);
  EXPECT_NE(data(get("leaderboard/scope/text", ""))["text"], "");

  auto me = registerGuest();
  for (const char* path : {"leaderboard", "leaderboard/scope"}) {
    auto board = data(get(path, me));
    const auto& top = board["top_players"];
    ASSERT_EQ(top.size(), 20u) << path;
    for (std::size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(top[i]["rank"], static_cast<int>(i) + 1);
      EXPECT_TRUE(top[i]["display_name"].is_string());
      if (i > 0) {
        // Equal neighbours are allowed, but ranks must still run from 1 to 20 without gaps or
        // repeats.
        EXPECT_LE(top[i]["score"], top[i - 1]["score"]);
      }
    }
    // This guest has sent no score yet, so the board has no row for them.
    EXPECT_TRUE(board["player"].is_null());
  }
  // A player joins the seeded board like any other.
  ASSERT_EQ(submit("leaderboard/set-score", me, "3000").status, 200);
  // 3000 must land inside the seeded field, neither first nor behind all twenty.
  auto rank = data(get("leaderboard", me))["player"]["rank"].get<int>();
  EXPECT_GT(rank, 1);
  EXPECT_LT(rank, 21);
}

}  // namespace
}  // namespace vandrel::server::test
