// The operator commands on a data folder a running server also uses: what they show (never a
// token), a restore the player's next download takes, a revoke the next request feels, and the
// dispatcher trying each area in turn.

#include <sstream>

#include "server/admin/admin.hpp"
#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

// Runs the operator commands inside the test process, against the folder and database the
// fixture's server uses, so each side sees what the other wrote.
class Admin : public ServerTest {
 protected:
  struct Run {
    int code;
    std::string out, err;
  };
  // Both options are inserted at the front, the data folder last, so the command line reads
  // --data-dir, then --database when the tests run on PostgreSQL, then the command with its own
  // arguments.
  Run admin(std::vector<std::string> args) {
    if (database_.postgresql()) args.insert(args.begin(), {"--database", database_.uri()});
    args.insert(args.begin(), {"--data-dir", dataDir_.string()});
    std::ostringstream out, err;
    int code = runAdmin(args, out, err);
    return {code, out.str(), err.str()};
  }
  // A valid progress document with only two values changed, so that an upload is accepted and can
  // be recognised later by its numbers.
  std::string balls(std::int64_t n, std::int64_t bestLevel) {
    auto doc = validDocument();
    doc["Balls"] = n;
    doc["BestLevel"] = bestLevel;
    return doc.dump();
  }
};

TEST_F(Admin, ListsAndInspectsPlayersWithoutEverShowingAToken) {
  startServer(defaultConfig());
  std::string token = registerGuest();
  // A second player, never named, gives the list its count of 2 and the page below something to
  // show after id 1.
  registerGuest();
  EXPECT_EQ(post("user/profile", token, R"({"display_name":"Nima"})").status, 200);
  ASSERT_EQ(upload(token, balls(10, 12)).status, 200);
  ASSERT_EQ(upload(token, balls(20, 14)).status, 200);
  auto invite = account(token)["profile"]["invite_code"].get<std::string>();

  auto list = admin({"players"});
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_NE(list.out.find("Nima"), std::string::npos);
  EXPECT_NE(list.out.find("2 player(s)"), std::string::npos);
  // Paging starts past the given id: after 1 with a limit of 1 leaves player2 and drops Nima, who
  // is player 1.
  auto page = admin({"players", "--after", "1", "--limit", "1"});
  EXPECT_NE(page.out.find("player2"), std::string::npos);
  EXPECT_EQ(page.out.find("Nima"), std::string::npos);

  // By id, username or invite code alike.
  for (const std::string& name : {std::string("1"), std::string("player1"), invite}) {
    auto shown = admin({"player", name});
    EXPECT_EQ(shown.code, 0) << name << shown.err;
    // Two uploads make version 2, and the best level shown is the 14 of the later one.
    EXPECT_NE(shown.out.find("version 2, best level 14"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("1 live, 0 revoked"), std::string::npos) << shown.out;
    // Looking for the first 12 characters also catches a token printed in shortened form.
    EXPECT_EQ(shown.out.find(token.substr(0, 12)), std::string::npos);
  }
  EXPECT_EQ(admin({"player", "nobody"}).code, 1);
}

TEST_F(Admin, RestoreMakesAnOldVersionCurrentAsANewVersion) {
  startServer(defaultConfig());
  std::string token = registerGuest();
  ASSERT_EQ(upload(token, balls(500, 30)).status, 200);
  ASSERT_EQ(upload(token, balls(3, 1)).status, 200);  // a wiped phone uploaded a fresh game

  // The arguments are the player and then the version. Version 1 is copied forward as version 3,
  // so the history only grows and the wiped version 2 can still be restored.
  auto restored = admin({"restore", "1", "1"});
  EXPECT_EQ(restored.code, 0) << restored.err;
  EXPECT_NE(restored.out.find("restored as version 3"), std::string::npos) << restored.out;
  // The account carries the progress document as a string of JSON inside the JSON answer, hence
  // the second parse.
  auto stored = nlohmann::json::parse(account(token)["profile"]["data"].get<std::string>());
  EXPECT_EQ(stored["Balls"], 500);
  // The replaced document is still in the history.
  EXPECT_EQ(server_->store().progressHistory(1).size(), 3u);
  // Restoring what is already current writes nothing.
  EXPECT_NE(admin({"restore", "1", "3"}).out.find("nothing written"), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // An unknown version or player exits with 1, a missing argument with 2. The history still holds
  // three entries afterwards, so none of the refusals wrote anything.
  const Case refused[] = {{{"restore", "1", "9"}, 1}, {{"restore", "7", "1"}, 1}, {{"restore", "1"}, 2}};
  for (const auto& c : refused) EXPECT_EQ(admin(c.args).code, c.code) << c.args.size();
  EXPECT_EQ(server_->store().progressHistory(1).size(), 3u);
}

TEST_F(Admin, RevokedTokensAreRefusedAtOnceByTheRunningServer) {
  startServer(defaultConfig());
  std::string token = registerGuest();
  EXPECT_EQ(get("user", token).status, 200);
  // The server is not restarted between the two requests, so it has to look the token up again
  // rather than rely on having accepted it before.
  auto revoked = admin({"revoke-tokens", "player1"});
  EXPECT_EQ(revoked.code, 0) << revoked.err;
  EXPECT_NE(revoked.out.find("1 token(s) revoked"), std::string::npos);
  EXPECT_EQ(get("user", token).status, 401);
  // A revoked token is kept and counted, not deleted.
  EXPECT_NE(admin({"player", "1"}).out.find("0 live, 1 revoked"), std::string::npos);
}

// A stand-alone area for the dispatcher: -1 means the command is not its own and the next area
// should be tried, while 0 means it ran. For help it adds its own line and returns 0. It reads
// args[0] unchecked, so the list must not be empty.
int otherArea(Repository&, const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  if (args[0] == "help") out << "  other-command\n";
  if (args[0] != "other-command") return args[0] == "help" ? 0 : -1;
  out << "other area ran\n";
  return 0;
}

TEST_F(Admin, TheDispatcherTriesEachAreaAndHelpListsThemAll) {
  startServer(defaultConfig());
  std::vector<AdminArea> areas = {runPlayerAdmin, otherArea};
  std::ostringstream out, err;
  // The player area stands first in the list and has to pass the command on before this one can
  // run.
  EXPECT_EQ(dispatchAdmin(server_->store(), {"other-command"}, out, err, areas), 0);
  EXPECT_EQ(out.str(), "other area ran\n");
  std::ostringstream help;
  // Help must go on through the whole list even though an area answers it with 0; stopping at the
  // first would lose the second area's line.
  EXPECT_EQ(dispatchAdmin(server_->store(), {"help"}, help, err, areas), 0);
  EXPECT_NE(help.str().find("revoke-tokens"), std::string::npos);
  EXPECT_NE(help.str().find("other-command"), std::string::npos);
  EXPECT_EQ(dispatchAdmin(server_->store(), {"no-such-command"}, out, err, areas), 2);
  EXPECT_NE(err.str().find("unknown command no-such-command"), std::string::npos);
}

TEST_F(Admin, AFolderWithoutADatabaseIsRefusedAndNotCreated) {
  if (database_.postgresql()) GTEST_SKIP() << "the data folder's SQLite file";
  // No server was started here, so nothing else could have made the database file, and the command
  // must fail without creating it.
  auto run = admin({"players"});
  EXPECT_EQ(run.code, 1);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "server.db"));
}

TEST_F(Admin, NewsAndGiftCodesAreListedHiddenAndExpiredAndOptionsComeInAnyOrder) {
  startServer(defaultConfig());
  ASSERT_EQ(admin({"news-post", "--title", "First", "--body", "b"}).code, 0);
  ASSERT_EQ(admin({"news-post", "--title", "Second", "--body", "b"}).code, 0);
  // The code is typed in lower case but listed in capitals, and gift-expire finds it by the
  // lower-case spelling too.
  ASSERT_EQ(admin({"gift-create", "--code", "spring", "--balls", "5", "--tricks", "1", "--max", "3"}).code,
            0);
  auto news = admin({"news-list"});
  EXPECT_LT(news.out.find("Second"), news.out.find("First")) << "newest first\n" << news.out;
  // Posts are numbered in the order they are made, so 1 is "First". Hiding takes it out of the
  // players' news but leaves it in the operator's list, marked hidden, and news-show brings it
  // back.
  EXPECT_EQ(admin({"news-hide", "1"}).code, 0);
  EXPECT_NE(admin({"news-list"}).out.find("1\t"), std::string::npos);
  EXPECT_NE(admin({"news-list"}).out.find("hidden\tFirst"), std::string::npos);
  auto shown = get("news", "").json()["data"];
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["title"], "Second");
  EXPECT_EQ(admin({"news-show", "1"}).code, 0);
  EXPECT_EQ(get("news", "").json()["data"].size(), 2u);

  auto gifts = admin({"gift-list"});
  EXPECT_NE(gifts.out.find("SPRING\t5 balls 1 tricks"), std::string::npos) << gifts.out;
  EXPECT_NE(gifts.out.find("0 of 3"), std::string::npos) << gifts.out;
  std::string player = registerGuest();
  EXPECT_EQ(admin({"gift-expire", "spring"}).code, 0);
  EXPECT_EQ(post("gift/consume", player, R"({"code": "SPRING"})").status, 404) << "expired";

  // Exit code 1 is for an item that does not exist, 2 for a command line that is wrong: an
  // argument missing, not a number, or one too many.
  struct Case {
    std::vector<std::string> args;
    int code;
  } refused[] = {{{"news-hide", "99"}, 1},
                 {{"news-hide"}, 2},
                 {{"news-hide", "x"}, 2},
                 {{"gift-expire", "NONE"}, 1},
                 {{"news-list", "extra"}, 2}};
  for (const auto& c : refused) EXPECT_EQ(admin(c.args).code, c.code) << c.args[0];

  // The data folder named after the command works as well as before it.
  std::vector<std::string> late = {"news-list", "--data-dir", dataDir_.string()};
  if (database_.postgresql()) late.insert(late.end(), {"--database", database_.uri()});
  // Called directly because the admin helper puts the folder before the command, which is the
  // order this check must avoid.
  std::ostringstream out, err;
  EXPECT_EQ(runAdmin(late, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("Second"), std::string::npos);
}

// Kept outside the seeder, which returns nothing, and set back to 0 by the test before it counts.
int seedCalls = 0;
void countingSeeder(Repository&, std::int64_t) {
  ++seedCalls;
}

TEST_F(Admin, AFolderIsSeededOnceOnly) {
  auto config = defaultConfig();
  config.seedFreshDataFolder = true;
  startServer(config);
  seedCalls = 0;
  auto marker = dataDir_ / "seeded";
  EXPECT_TRUE(std::filesystem::exists(marker));
  // Without the marker the folder counts as unseeded again. The first call below then runs the
  // seeder and the second finds the folder marked, so two calls leave the count at 1.
  std::filesystem::remove(marker);
  seedDataFolder(server_->store(), dataDir_, 0, {countingSeeder});
  seedDataFolder(server_->store(), dataDir_, 0, {countingSeeder});
  EXPECT_EQ(seedCalls, 1);
}

}  // namespace
}  // namespace vandrel::server::test
