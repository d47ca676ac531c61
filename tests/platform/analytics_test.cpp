/*
 * Checks that analytics calls become ordered journal entries and that remote config is read from a
 * file. LocalAnalytics and LocalRevenueAnalytics write to one shared AnalyticsJournal, which keeps
 * the events in memory and, when given a path, also writes one JSON object per line. A design
 * event sent before initialize() is held back and comes out first once it runs. Remote config
 * values are likewise empty until then.
 */
#include "platform/analytics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/local_analytics.hpp"

using namespace vandrel::platform;
namespace fs = std::filesystem;

namespace {
fs::path tempDir(const char* name) {
  // The process id keeps two test runs apart and the name keeps the tests of one run apart.
  // Clearing the folder first matters because a reused process id could bring back an old journal.
  fs::path d = fs::temp_directory_path() / ("vandrel-analytics-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(Analytics, EventsKeepTheirOrderInTheJournalAndTheLinesFile) {
  fs::path dir = tempDir("order");
  FakeWallClock clock(1'000);
  {
    // The inner block ends the journal's life before the file is read back, so the lines checked
    // below don't depend on when it flushes.
    AnalyticsJournal journal(clock, dir / "analytics.jsonl");
    LocalAnalytics analytics(journal, RemoteConfig{{"LastVersion", "1.2"}});
    LocalRevenueAnalytics revenue(journal);
    static_cast<Analytics&>(analytics).designEvent("Avatar:Selected:Rostam-01");  // before initialise: waits
    EXPECT_TRUE(journal.events().empty());
    EXPECT_EQ(analytics.remoteConfig("LastVersion"), "");  // not ready before initialise
    analytics.initialize();
    analytics.progressionEvent(ProgressionStatus::Complete, "Season 1", "level 3");
    analytics.adEvent(AdAction::Request, AdType::RewardedVideo, "first", "StartBall");
    analytics.designEvent("Challenge:FinalScore:", 1200);
    analytics.designEvent("Shop:Fraction", 0.25);
    revenue.reportAdRevenue(1500, "USD", {{"source", "first"}});
    revenue.activate("k-secret");
    EXPECT_EQ(analytics.remoteConfig("LastVersion"), "1.2");
    EXPECT_EQ(analytics.remoteConfig("SetShop"), "");

    auto report = journal.toJson();
    // Six entries: the held event, progression, ad, two design events and the revenue. activate()
    // adds none.
    ASSERT_EQ(report.size(), 6u);
    EXPECT_EQ(report[0].dump(), R"({"kind":"design","id":"Avatar:Selected:Rostam-01","value":null})");
    EXPECT_EQ(report[1].dump(), R"({"kind":"progression","id":"Complete:Season 1:level 3","value":null})");
    EXPECT_EQ(report[2].dump(), R"({"kind":"ad","id":"Request:RewardedVideo:first:StartBall","value":null})");
    EXPECT_EQ(report[3].dump(), R"({"kind":"design","id":"Challenge:FinalScore:","value":1200})");
    // 0.25 has an exact binary form, so comparing with equality holds.
    EXPECT_EQ(report[4]["value"], 0.25);
    EXPECT_EQ(report[5].dump(), R"({"kind":"revenue","id":"USD","value":1500,"payload":{"source":"first"}})");
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1]["id"], "Complete:Season 1:level 3");
  // The time comes from the fake clock's 1'000. It is in the file's lines but not in the entries
  // toJson() gives above.
  EXPECT_EQ(lines[1]["time"], 1000);
  std::ifstream again(dir / "analytics.jsonl");
  // The whole file is searched as one string, because the key given to activate() must not turn up
  // in any field of any line.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}).find("k-secret"), std::string::npos);
  fs::remove_all(dir);
}

TEST(Analytics, RemoteConfigFileFormsAndFailures) {
  fs::path dir = tempDir("remote");
  std::ofstream(dir / "ok.json") << R"({"LastVersion": "2.5", "SetShop": 3})";
  std::ofstream(dir / "bad.json") << R"({"LastVersion": [1]})";
  std::ofstream(dir / "broken.json") << "{";
  auto ok = loadRemoteConfig(dir / "ok.json");
  ASSERT_TRUE(ok.ok());
  // A JSON number is accepted and kept as text: 3 is read back as "3".
  EXPECT_EQ(ok.value()->at("SetShop"), "3");
  auto bad = loadRemoteConfig(dir / "bad.json");
  ASSERT_FALSE(bad.ok());
  // An array is no usable value, and the error has to name the key it was found under.
  EXPECT_NE(bad.error().find("LastVersion"), std::string::npos);
  EXPECT_FALSE(loadRemoteConfig(dir / "broken.json").ok());
  // A file that isn't there is a normal case: the result is ok but holds no config, while broken
  // JSON is an error.
  auto missing = loadRemoteConfig(dir / "none.json");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing.value().has_value());

  FakeWallClock clock;
  AnalyticsJournal journal(clock);
  LocalAnalytics noConfig(journal, std::nullopt);
  noConfig.initialize();
  // initialize() alone doesn't make the config ready; there must be one to serve.
  EXPECT_FALSE(noConfig.remoteConfigReady());
  fs::remove_all(dir);
}

// The journal's JSON lines never throw on a text that is not UTF-8: the bad bytes become U+FFFD.
TEST(Analytics, ALineWithATextThatIsNotUtf8IsStillWritten) {
  fs::path dir = tempDir("utf8");
  FakeWallClock clock(5);
  {
    AnalyticsJournal journal(clock, dir / "analytics.jsonl");
    EXPECT_NO_THROW(journal.record(designEventOf("Avatar:Selected:\xff\xfe", std::nullopt)));
    journal.record(designEventOf("After", 1));
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  // The two bad bytes are replaced one by one, so U+FFFD (EF BF BD in UTF-8) stands here twice.
  EXPECT_EQ(lines[0]["id"], "Avatar:Selected:\xEF\xBF\xBD\xEF\xBF\xBD");
  fs::remove_all(dir);
}
