// The cup: its status, button and caption (object-shaped answers), a board open only to verified
// phones, and prizes only for its listed places.

#include "server/competition_fixture.hpp"

namespace vandrel::server::test {
namespace {

using Json = nlohmann::json;

class Cup : public CompetitionTest {};

TEST_F(Cup, StatusButtonAndCaptionAnswerWithoutATokenInTheirOwnShapes) {
  // Whole answers are compared because the shape matters: the board's status wraps its object in
  // an array, the button's and the caption's do not. With no cup in the store yet, the button is
  // already on and the caption is an empty text.
  EXPECT_EQ(get("leaderboard/scope/status", "").json(),
            (Json::parse(R"({"code":200,"data":[{"is_open":0}]})")));
  EXPECT_EQ(get("user/phone/register/status", "").json(),
            (Json::parse(R"({"code":200,"data":{"is_open":1}})")));
  EXPECT_EQ(get("leaderboard/scope/text", "").json(), (Json::parse(R"({"code":200,"data":{"text":""}})")));

  // Starts in an hour, so it is announced but not running.
  open(CompetitionKind::cup, 7, 3600);
  EXPECT_EQ(data(get("leaderboard/scope/text", ""))["text"], "cup caption") << "the next cup's caption";
  EXPECT_EQ(data(get("leaderboard/scope/status", ""))["is_open"], 0);
  // Moves the clock exactly onto the start, which already counts as open.
  now_ += 3600;
  EXPECT_EQ(data(get("leaderboard/scope/status", ""))["is_open"], 1);
  EXPECT_EQ(data(get("leaderboard/status", ""))["is_open"], 0) << "the tournament is a separate competition";

  auto config = competitionConfig();
  config.competition.cupOffered = false;
  // The button follows the configuration, so the server is started again with the cup no longer
  // offered.
  startServer(config);
  EXPECT_EQ(data(get("user/phone/register/status", ""))["is_open"], 0);
}

TEST_F(Cup, OnlyVerifiedPhonesScoreAndTheBoardHasNoTimes) {
  open(CompetitionKind::cup);
  auto sara = player("Sara"), me = player("Me");
  // Refused for want of a verified phone, and the null player row after it shows that no score was
  // kept.
  EXPECT_EQ(submit("leaderboard/scope/set-score", me, "700").status, 403);
  EXPECT_TRUE(data(get("leaderboard/scope", me))["player"].is_null());
  ASSERT_TRUE(verifyPhone(me, "9123456789"));
  ASSERT_TRUE(verifyPhone(sara, "9123456780"));
  // The fraction is dropped in the answer, 700.8 becoming 700, and the rank is 1 because Sara has
  // not scored yet.
  EXPECT_EQ(data(submit("leaderboard/scope/set-score", me, "700.8")), (Json{{"score", 700}, {"rank", 1}}));
  EXPECT_EQ(submit("leaderboard/scope/set-score", sara, "6120").status, 200);
  // The signature belongs to 1 and not to 6120, so this one fails on the signature although the
  // same score has just been accepted.
  EXPECT_EQ(submit("leaderboard/scope/set-score", sara, "6120", signatureOf(1)).status, 400);

  auto board = data(get("leaderboard/scope", me));
  EXPECT_FALSE(board.contains("start_timestamp"));
  EXPECT_FALSE(board.contains("finish_timestamp"));
  // The three listed places and the entry for the rest.
  EXPECT_EQ(board["prizes"].size(), 4u);
  ASSERT_EQ(board["top_players"].size(), 2u);
  EXPECT_EQ(board["top_players"][0]["display_name"], "Sara");
  EXPECT_EQ(board["player"]["rank"], 2);
  EXPECT_EQ(board["player"]["score"], 700);
  // A cup score never lands on the tournament.
  EXPECT_EQ(submit("leaderboard/set-score", me, "700").status, 409);
}

TEST_F(Cup, PrizesGoToListedPlacesOnlyAndAreConsumedOnce) {
  open(CompetitionKind::cup, 1);
  std::vector<std::string> players;
  for (int i = 0; i < 4; ++i) {
    players.push_back(registerGuest());
    // The loop digit completes a ten-digit number, 9120000000 to 9120000003, so each player
    // verifies a phone of their own.
    ASSERT_TRUE(verifyPhone(players.back(), "912000000" + std::to_string(i)));
    // Scores are 400, 390, 380 and 370, so players[i] ends at rank i + 1.
    ASSERT_EQ(submit("leaderboard/scope/set-score", players.back(), std::to_string(400 - i * 10)).status,
              200);
  }
  EXPECT_EQ(get("leaderboard/scope/prize", players[0]).status, 404) << "still running";
  now_ += kDay;
  // 9999 would have put the last player first; refused, it leaves the order as it was.
  EXPECT_EQ(submit("leaderboard/scope/set-score", players[3], "9999").status, 409) << "after the finish";
  EXPECT_EQ(data(get("leaderboard/scope/prize", players[1])),
            (Json{{"prize", {{"rank", 2}, {"balls", 200}, {"tricks", 20}}}}));
  // Rank 4 falls under the table's entry for the rest, which the cup does not pay.
  EXPECT_EQ(get("leaderboard/scope/prize", players[3]).status, 404)
      << "no \"x\" prize for the cup: only the tournament's consume could claim it";
  EXPECT_EQ(get("leaderboard/prize", players[1]).status, 404) << "a cup prize is not a tournament prize";
  // The tournament's consume answers 200 even with nothing to consume, and the next check shows
  // that it left the cup prize alone.
  EXPECT_EQ(post("leaderboard/prize/consume", players[1], "{}").status, 200);
  EXPECT_EQ(data(get("leaderboard/scope/prize", players[1]))["prize"]["rank"], 2);
  // A repeated consume also answers 200, so a client that lost the first answer can send it again;
  // the prize is gone after either one.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(post("leaderboard/scope/prize/consume", players[1], "{}").status, 200);
  EXPECT_EQ(get("leaderboard/scope/prize", players[1]).status, 404);
  // Unlike the cup's status and caption, its prize endpoints belong to a player and need a token.
  EXPECT_EQ(get("leaderboard/scope/prize", "").status, 401);
  EXPECT_EQ(post("leaderboard/scope/prize/consume", "", "{}").status, 401);
}

}  // namespace
}  // namespace vandrel::server::test
