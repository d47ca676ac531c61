// The progress document upload: stored verbatim, refused when the client's download could not
// apply it, kept with a history and restore points.

#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

using Json = nlohmann::ordered_json;

class Progress : public ServerTest {
 protected:
  void SetUp() override {
    auto config = defaultConfig();
    config.history.keepLatest = 3;
    startServer(config);
    token_ = registerGuest();
  }
  std::string token_;
};

TEST_F(Progress, AnAcceptedDocumentComesBackByteForByte) {
  // Spacing, member order, escapes and digits as the client wrote them.
  std::string text = validDocument().dump();
  text.insert(1, " \n");
  text.replace(text.find("\"Gift\":\"\""), 9, R"("Gift":"\u06af\u0644 \"x\"")");
  auto answer = upload(token_, text);
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json(), (nlohmann::json{{"code", 200}, {"data", nlohmann::json::array()}}));
  EXPECT_EQ(account(token_)["profile"]["data"], text);
}

TEST_F(Progress, ADocumentTheDownloadCouldNotApplyIsRefusedAndThePreviousOneKept) {
  std::string kept = validDocument().dump();
  ASSERT_EQ(upload(token_, kept).status, 200);

  auto with = [](const char* member, Json value) {
    auto doc = validDocument();
    doc[member] = std::move(value);
    return doc.dump();
  };
  auto without = [](const char* member) {
    auto doc = validDocument();
    doc.erase(member);
    return doc.dump();
  };
  auto big = validDocument();
  big["Gift"] = std::string(64 * 1024, 'x');
  struct Case {
    const char* what;
    std::string body;  // the whole request body
  };
  auto wrapped = [](const std::string& inner) { return nlohmann::json{{"data", inner}}.dump(); };
  const Case cases[] = {
      {"body not JSON", "{\"data\": "},
      {"no data member", R"({"progress": "{}"})"},
      {"data not a string", nlohmann::json{{"data", validDocument()}}.dump()},
      {"inner text not JSON", wrapped("{\"BestLevel\": 1")},
      {"inner text an array", wrapped("[1, 2]")},
      {"required member missing", wrapped(without("Balls"))},
      {"required member null", wrapped(with("MaxSeason", nullptr))},
      {"fraction where an integer goes", wrapped(with("BestLevel", 3.5))},
      {"16-bit member too large", wrapped(with("BestLevel", 32768))},
      {"32-bit member too large", wrapped(with("Balls", 2147483648LL))},
      {"text not holding an integer", wrapped(with("Season", "two"))},
      {"float member not a number", wrapped(with("Timer", "soon"))},
      {"text member not a text", wrapped(with("LastRewardTime", 5))},
      {"GoldenShoes present but invalid", wrapped(with("GoldenShoes", "many"))},
      {"ball skin past the last", wrapped(with("Ball", 27))},
      {"negative ball skin", wrapped(with("Ball", -1))},
      {"avatar list naming a stored key", wrapped(with("AvatarsStatus", "Striker-01,Balls,"))},
      {"larger than 64 KiB", wrapped(big.dump())},
  };
  for (const auto& c : cases) {
    auto answer = post("user/synchronize", token_, c.body);
    EXPECT_EQ(answer.status, 400) << c.what;
    EXPECT_EQ(answer.json()["code"], 400) << c.what;
  }
  EXPECT_EQ(account(token_)["profile"]["data"], kept);
}

TEST_F(Progress, ValuesTheDownloadConvertsOrSkipsAreAccepted) {
  const std::pair<const char*, Json> cases[] = {
      {"BestLevel", "12"},               // an integer held in a text
      {"Balls", -2147483648LL},          // the 32-bit bottom (flagged, not refused)
      {"Timer", "1/5"},                  // "/" read as "."
      {"gift_counter", "not a number"},  // optional members are skipped by the download
      {"TournamentBestRank", nullptr},   //
      {"AvatarsStatus", ""},             // the empty list
      {"GoldenShoes", 3},                //
      {"BestLevel", 32767},              // the 16-bit top (flagged above 10 per season)
  };
  for (const auto& [member, value] : cases) {
    auto doc = validDocument();
    doc[member] = value;
    auto answer = upload(token_, doc.dump());
    EXPECT_EQ(answer.status, 200) << member << " = " << value.dump() << ": " << answer.body;
  }
}

TEST_F(Progress, HistoryKeepsTheLatestUploadsAndARestorePointBeforeALoweringOne) {
  auto at = [](int bestLevel) {
    auto doc = validDocument();
    doc["BestLevel"] = bestLevel;
    return doc.dump();
  };
  for (int level : {5, 7, 7, 3, 4, 6, 8}) ASSERT_EQ(upload(token_, at(level)).status, 200);
  auto id = account(token_)["id"].get<AccountId>();
  auto history = server_->store().progressHistory(id);
  // The repeated 7 wrote nothing; 7 -> 3 lowered the level, so version 2 outlives the three kept;
  // the day's first upload stays as well.
  std::vector<std::pair<std::int64_t, std::string>> seen;
  for (const auto& entry : history) seen.emplace_back(entry.bestLevel, entry.reason);
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::string>>{
                      {8, "upload"}, {6, "upload"}, {4, "upload"}, {7, "restore point"}, {5, "upload"}}));
  EXPECT_EQ(history.front().document, account(token_)["profile"]["data"]);
}

}  // namespace
}  // namespace vandrel::server::test
