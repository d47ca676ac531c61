// The tournament on the server's clock: its status, the board with the member types the client
// reads, signed best-only scores inside the window, friends, and prizes paid once.

#include "server/competition_fixture.hpp"

namespace vandrel::server::test {
namespace {

using Json = nlohmann::json;

class Tournament : public CompetitionTest {};

// Walks the clock over both edges of a one-day tournament that starts 600 seconds from now. The
// start second is inside the window and the finish second is outside: it is open at 600 and at 600
// + kDay - 1, and closed one second later.
TEST_F(Tournament, IsOpenOnlyInsideItsWindowAsAnIntegerAndWithoutAToken) {
  auto isOpen = [&] {
    auto answer = data(get("leaderboard/status", ""));
    EXPECT_TRUE(answer["is_open"].is_number_integer()) << answer;  // a JSON true reads as closed
    return answer["is_open"];
  };
  EXPECT_EQ(isOpen(), 0);
  open(CompetitionKind::tournament, 1, 600);
  EXPECT_EQ(isOpen(), 0);
  now_ += 600;
  EXPECT_EQ(isOpen(), 1);
  now_ += kDay - 1;
  EXPECT_EQ(isOpen(), 1);
  now_ += 1;
  EXPECT_EQ(isOpen(), 0);
}

TEST_F(Tournament, TheBoardHasTheClientsShapeUniqueRanksAndWholeScores) {
  // Asked before a tournament is opened, so both members must be present as null.
  auto empty = data(get("leaderboard", registerGuest()));
  EXPECT_TRUE(empty["prizes"].is_null()) << "no tournament ever: the client draws nothing";
  EXPECT_TRUE(empty["player"].is_null());

  auto id = open(CompetitionKind::tournament);
  (void)id;
  auto reza = player("Reza"), sara = player("Sara"), omid = registerGuest(), me = player("Me");
  // The fraction is cut, not rounded: 4521.9 must appear as 4521 on the board below, where
  // rounding would give 4522.
  ASSERT_EQ(submit("leaderboard/set-score", reza, "4521.9").status, 200);
  now_ += 10;
  ASSERT_EQ(submit("leaderboard/set-score", sara, "3980").status, 200);
  now_ += 10;
  ASSERT_EQ(submit("leaderboard/set-score", omid, "3980.0").status, 200);  // same score, later: below Sara
  // Exponent notation is accepted: 1.2105E+03 is 1210.5, kept as 1210, which puts this player
  // behind the other three.
  auto mine = data(submit("leaderboard/set-score", me, "1.2105E+03"));
  EXPECT_EQ(mine, (Json{{"score", 1210}, {"rank", 4}}));

  auto board = data(get("leaderboard", me));
  // Without further arguments, open() gives a period that began an hour before the current time
  // and lasts 7 days. The clock has moved 20 seconds since, which must not shift either timestamp.
  EXPECT_EQ(board["start_timestamp"], kStart - 3600);
  EXPECT_EQ(board["finish_timestamp"], kStart - 3600 + 7 * kDay);
  // The row whose rank is null holds the prize for places beyond the three listed.
  EXPECT_EQ(board["prizes"],
            (Json::parse(R"([{"rank":1,"balls":300,"tricks":30},{"rank":2,"balls":200,"tricks":20},
      {"rank":3,"balls":100,"tricks":10},{"rank":null,"balls":10,"tricks":1}])")));
  const auto& top = board["top_players"];
  ASSERT_EQ(top.size(), 4u);
  EXPECT_EQ(top[0], (Json{{"id", accountId(reza)},
                          {"rank", 1},
                          {"display_name", "Reza"},
                          {"username", "player" + std::to_string(accountId(reza))},
                          {"score", 4521},
                          {"avatar", "Default"}}));
  EXPECT_EQ(top[1]["display_name"], "Sara");
  EXPECT_EQ(top[2]["rank"], 3);
  // The third row is the guest who never took a name: the member is null, not an empty string.
  EXPECT_TRUE(top[2]["display_name"].is_null());
  EXPECT_EQ(board["player"]["rank"], 4);
  EXPECT_EQ(board["player"]["score"], 1210);
  EXPECT_TRUE(board["player"]["score"].is_number_integer());

  // A guest without a score has no own row.
  EXPECT_TRUE(data(get("leaderboard", registerGuest()))["player"].is_null());
}

TEST_F(Tournament, TheTopIsCappedButTheOwnRowIsAlwaysThere) {
  auto config = competitionConfig();
  config.competition.topRows = 2;
  startServer(config);
  open(CompetitionKind::tournament);
  std::vector<std::string> players;
  for (int i = 0; i < 4; ++i) {
    players.push_back(registerGuest());
    // The scores are 100, 99, 98 and 97, so the last player is fourth and falls outside the two
    // rows shown.
    ASSERT_EQ(submit("leaderboard/set-score", players.back(), std::to_string(100 - i)).status, 200);
  }
  auto board = data(get("leaderboard", players[3]));
  ASSERT_EQ(board["top_players"].size(), 2u);
  EXPECT_EQ(board["top_players"][1]["rank"], 2);
  EXPECT_EQ(board["player"]["rank"], 4);
  EXPECT_EQ(board["player"]["id"], accountId(players[3]));
}

TEST_F(Tournament, WhileClosedTheBoardShowsTheLastOneAndTheNextStart) {
  auto me = player("Me");
  open(CompetitionKind::tournament, 1);
  ASSERT_EQ(submit("leaderboard/set-score", me, "500").status, 200);
  // The one-day tournament began an hour before the test, so by now it has been over for a day and
  // an hour.
  now_ += 2 * kDay;
  auto finished = data(get("leaderboard", me));
  EXPECT_EQ(finished["finish_timestamp"], kStart - 3600 + kDay);
  // With no next tournament to announce, the start takes the value of the finish, which is already
  // past.
  EXPECT_EQ(finished["start_timestamp"], finished["finish_timestamp"])
      << "none planned: the countdown reads 0";
  EXPECT_EQ(finished["player"]["rank"], 1) << "the champion panel needs the final standings";

  // The third argument counts from the current time, so this one starts in three days. Planning it
  // moves only the announced start; the player's row still comes from the finished tournament.
  open(CompetitionKind::tournament, 1, 3 * kDay);
  auto planned = data(get("leaderboard", me));
  EXPECT_EQ(planned["start_timestamp"], now_ + 3 * kDay);
  EXPECT_EQ(planned["player"]["score"], 500);
}

TEST_F(Tournament, ScoresAreCheckedSignedBestOnlyAndOnlyInsideTheWindow) {
  auto me = player("Me");
  open(CompetitionKind::tournament, 1, 600);
  EXPECT_EQ(submit("leaderboard/set-score", me, "100").status, 409) << "before the start";
  now_ += 600;

  // A case without a signature is sent with the right one, as the failure text below says. An
  // empty string is different: it is sent as a signature and must be refused.
  struct Case {
    const char* score;
    std::optional<std::string> signature;
    long status;
  };
  // The refused cases come first, and the clock stands still throughout, so the scores must not be
  // held back by a pause between submissions. 1.234568E+04 is 12345.68, which matches its
  // signature once the fraction is cut.
  const Case cases[] = {
      {"abc", signatureOf(0), 400},
      {"", signatureOf(0), 400},
      {"12 34", signatureOf(12), 400},
      {"inf", signatureOf(0), 400},
      {"-5", signatureOf(-5), 400},
      {"200000", std::nullopt, 400},  // over the run's ceiling
      {"1234.5", signatureOf(4321), 400},
      {"1234.5", "", 400},
      {"1234.5", std::nullopt, 200},
      {"1234/7", std::nullopt, 200},       // "/" is the decimal point
      {"12346", signatureOf(12345), 200},  // the text rounded up, the signature truncated
      {"1.234568E+04", signatureOf(12345), 200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(submit("leaderboard/set-score", me, c.score, c.signature).status, c.status)
        << c.score << " " << c.signature.value_or("(right)");
  // The accepted scores were 1234.5, 1234.7, 12346 and 12345.68. The last was answered with 200
  // although it is below the best, and it left 12346 standing.
  EXPECT_EQ(data(get("leaderboard", me))["player"]["score"], 12346);

  auto lower = data(submit("leaderboard/set-score", me, "90.5"));
  EXPECT_EQ(lower["score"], 12346) << "a lower score changes nothing";

  EXPECT_EQ(submit("leaderboard/set-score", "", "100").status, 401);
  // The clock now stands exactly on the finish second, which no longer takes scores. The 99999
  // sent next would beat the best, so the final check shows that a refused score is not stored.
  now_ += kDay;
  EXPECT_EQ(submit("leaderboard/set-score", me, "99999").status, 409) << "after the finish";
  EXPECT_EQ(data(get("leaderboard", me))["player"]["score"], 12346);
}

TEST_F(Tournament, ScoresAreRateLimitedPerAccount) {
  auto config = competitionConfig();
  // Startup reads the setting, so the server is restarted with it before the tournament opens.
  config.competition.minSecondsBetweenScores = 20;
  startServer(config);
  open(CompetitionKind::tournament);
  // The pause belongs to an account, so each of the three starts with none: one floods, one shows
  // that others are not held up, and one begins with a wrong signature.
  auto me = registerGuest(), other = registerGuest(), forger = registerGuest();
  EXPECT_EQ(submit("leaderboard/set-score", me, "10").status, 200);
  // The clock does not move, so all ten fall into the pause that the accepted 10 began.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(submit("leaderboard/set-score", me, "20").status, 429);
  EXPECT_EQ(submit("leaderboard/set-score", other, "30").status, 200);
  EXPECT_EQ(submit("leaderboard/set-score", forger, "40", signatureOf(1)).status, 400);
  EXPECT_EQ(submit("leaderboard/set-score", forger, "40").status, 429)
      << "a refused one starts the pause too";

  // The flood wrote nothing: one audit row per submission outside the pause.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM score_submissions"), "3");

  // Exactly 20 seconds is enough: the pause is over in its twentieth second. The 20 is then taken
  // as the new best, although the same score was refused during the pause.
  now_ += 20;
  EXPECT_EQ(submit("leaderboard/set-score", me, "20").status, 200);
  EXPECT_EQ(data(get("leaderboard", me))["player"]["score"], 20);
}

TEST_F(Tournament, PrizesArePaidOnlyAfterTheFinishAndOnceHoweverOftenConsumeIsCalled) {
  open(CompetitionKind::tournament, 1);
  std::vector<std::string> players;
  for (int i = 0; i < 5; ++i) {
    players.push_back(registerGuest());
    // The scores fall from 1000 to 600 in steps of 100, so the player at index i finishes in place
    // i + 1.
    ASSERT_EQ(submit("leaderboard/set-score", players.back(), std::to_string(1000 - i * 100)).status, 200);
  }
  auto nobody = registerGuest();
  EXPECT_EQ(get("leaderboard/prize", players[0]).status, 404) << "still running";
  EXPECT_EQ(get("leaderboard/prize", "").status, 401);

  // The period began an hour before it was opened, so a day later it has been over for an hour.
  now_ += kDay;
  auto first = data(get("leaderboard/prize", players[0]));
  EXPECT_EQ(first, (Json{{"prize", {{"rank", 1}, {"balls", 300}, {"tricks", 30}}}}));
  EXPECT_EQ(data(get("leaderboard/prize", players[0])), first) << "reporting does not consume";
  EXPECT_EQ(data(get("leaderboard/prize", players[2]))["prize"]["rank"], 3);
  // The fifth player gets the catch-all prize. Here its rank is the string "x", where the board's
  // prize list has null.
  EXPECT_EQ(data(get("leaderboard/prize", players[4])),
            (Json{{"prize", {{"rank", "x"}, {"balls", 10}, {"tricks", 1}}}}))
      << "beyond the listed places: the catch-all";
  EXPECT_EQ(get("leaderboard/prize", nobody).status, 404);

  // The second and third calls find nothing left to consume and still answer like the first, so a
  // client may repeat the call after a lost answer.
  for (int i = 0; i < 3; ++i) {
    auto consumed = post("leaderboard/prize/consume", players[0], "{}");
    EXPECT_EQ(consumed.status, 200);
    EXPECT_EQ(consumed.json(), (Json{{"code", 200}, {"data", Json::array()}}));
  }
  EXPECT_EQ(get("leaderboard/prize", players[0]).status, 404);
  // One player's consume never touches another's prize, and nothing reported is nothing consumed.
  EXPECT_EQ(post("leaderboard/prize/consume", players[1], "{}").status, 200);
  // This player had not asked for the prize before consuming, so it is still there.
  EXPECT_EQ(data(get("leaderboard/prize", players[1]))["prize"]["rank"], 2);
  EXPECT_EQ(data(get("leaderboard/prize", players[2]))["prize"]["rank"], 3);
  EXPECT_EQ(get("leaderboard/prize", "").status, 401);

  // The server restarts on the same folder: what was paid stays paid.
  startServer(competitionConfig());
  // The consumed prize must be known from stored data, since the restart replaces the server
  // object.
  EXPECT_EQ(get("leaderboard/prize", players[0]).status, 404);
  EXPECT_EQ(data(get("leaderboard/prize", players[2]))["prize"]["balls"], 100);
}

// The two places differ so that the answers show which tournament a prize is from: alone in the
// first, the player is first with 10; in the second, 50 beats the player's 20, which gives second
// place.
TEST_F(Tournament, TwoPendingPrizesComeOldestFirstAndConsumeTakesTheOneReported) {
  auto me = registerGuest();
  open(CompetitionKind::tournament, 1);
  ASSERT_EQ(submit("leaderboard/set-score", me, "10").status, 200);
  now_ += kDay;
  // An offset of 0 starts this tournament now. The earlier one finished an hour ago, so the two do
  // not overlap.
  open(CompetitionKind::tournament, 1, 0);
  ASSERT_EQ(submit("leaderboard/set-score", registerGuest(), "50").status, 200);
  ASSERT_EQ(submit("leaderboard/set-score", me, "20").status, 200);
  // Lands exactly on the second tournament's finish, when its prize is already due. The first
  // prize has not been asked for until now, so both are pending.
  now_ += kDay;
  EXPECT_EQ(data(get("leaderboard/prize", me))["prize"]["rank"], 1);
  ASSERT_EQ(post("leaderboard/prize/consume", me, "{}").status, 200);
  EXPECT_EQ(data(get("leaderboard/prize", me))["prize"]["rank"], 2);
  ASSERT_EQ(post("leaderboard/prize/consume", me, "{}").status, 200);
  EXPECT_EQ(get("leaderboard/prize", me).status, 404);
}

TEST_F(Tournament, UnclaimedPrizesExpire) {
  auto me = registerGuest();
  open(CompetitionKind::tournament, 1);
  ASSERT_EQ(submit("leaderboard/set-score", me, "10").status, 200);
  // The finish came kDay - 3600 seconds after the opening, so this lands exactly 30 days after it.
  // The prize is already gone at that second, not one later.
  now_ += kDay + 30 * kDay - 3600;
  EXPECT_EQ(get("leaderboard/prize", me).status, 404);
}

TEST_F(Tournament, TheFriendsBoardListsFriendsWithTheirWholeBoardRanks) {
  auto me = player("Me"), friendA = player("Ana"), friendB = player("Bo"), stranger = player("Zed");
  auto noFriends = get("leaderboard/friends", me);
  // With no friends, the data array still holds one element, an empty list, which the reads of
  // data[0] below rely on.
  EXPECT_EQ(noFriends.json(), (Json{{"code", 200}, {"data", Json::array({Json::array()})}}));

  for (const auto& other : {friendA, friendB}) {
    std::string code = account(other)["profile"]["invite_code"];
    // Only this player adds the others, each by the invite code from that account; the friends
    // make no request of their own.
    ASSERT_EQ(post("user/friendship/add", me, nlohmann::json{{"invite_code", code}}.dump()).status, 200);
  }

  open(CompetitionKind::tournament);
  ASSERT_EQ(submit("leaderboard/set-score", stranger, "900").status, 200);
  ASSERT_EQ(submit("leaderboard/set-score", me, "800").status, 200);
  ASSERT_EQ(submit("leaderboard/set-score", friendB, "700").status, 200);
  auto rows = get("leaderboard/friends", me).json()["data"][0];
  ASSERT_EQ(rows.size(), 1u) << rows << ": only friends with a score, never the caller";
  EXPECT_EQ(rows[0]["display_name"], "Bo");
  // The stranger's 900 and the caller's 800 are both ahead, so Bo is third overall although the
  // only row in this list. Ana is missing because she has no score.
  EXPECT_EQ(rows[0]["rank"], 3);
  EXPECT_EQ(rows[0]["score"], 700);
  // Friendship works both ways: Ana added nobody, yet sees the caller. Bo is not listed, since the
  // two are friends of the caller and not of each other. Her own lack of a score does not matter.
  auto ofA = get("leaderboard/friends", friendA).json()["data"][0];
  ASSERT_EQ(ofA.size(), 1u);
  EXPECT_EQ(ofA[0]["id"], accountId(me));
  EXPECT_EQ(get("leaderboard/friends", "").status, 401);
}

TEST_F(Tournament, PublicProfilesCountSettledPlacesOnly) {
  auto winner = player("Win"), second = player("Two"), viewer = player("View");
  open(CompetitionKind::tournament, 1);
  ASSERT_EQ(submit("leaderboard/set-score", winner, "90").status, 200);
  ASSERT_EQ(submit("leaderboard/set-score", second, "80").status, 200);
  // Asks as the viewer, so the counts are those another player sees.
  auto stats = [&](const std::string& of) {
    return get("user/profile/" + std::to_string(accountId(of)), viewer).json()["data"][0]["stats"];
  };
  EXPECT_EQ(stats(winner)["TourGoldRank"], 0) << "a running tournament has no places yet";
  now_ += kDay;
  // The places are counted once the period is settled, and this request does it. Without it, the
  // checks below would rest on the clock alone.
  ASSERT_EQ(get("leaderboard/prize", winner).status, 200);  // settles the finished period
  EXPECT_EQ(stats(winner)["TourGoldRank"], 1);
  EXPECT_EQ(stats(winner)["TourBestRank"], 1);
  // One player's request settled the places for everyone: the second player never asked for a
  // prize.
  EXPECT_EQ(stats(second)["TourSilverRank"], 1);
  EXPECT_EQ(stats(second)["TourBestRank"], 2);
  // The viewer did not play, so 0 as best rank means no place at all.
  EXPECT_EQ(stats(viewer)["TourBestRank"], 0);
}

}  // namespace
}  // namespace vandrel::server::test
