// Stored numbers at and past their limits, through the headless runner: each run must get through
// start-up (the sanitizers of the dev build stop a run at the first overflow) and land where the
// nearest value in range leads.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.hpp"
#include "game/state/integrity.hpp"
#include "game/state/player_keys.hpp"
#include "vandrel_process.hpp"

namespace {

constexpr int kIntegrityOffset = 7919;  // assets/settings.json
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// About 6.78e16 s from 1970: localtime still answers, but its year no longer fits an int.
constexpr const char* kBeyondTheCalendar = "67768000000000000";

// --set of a tagged value together with its matching tag, so that start-up accepts it.
std::string tagged(const char* key, const char* tagKey, std::int32_t value) {
  return std::string("--set ") + key + "=" + std::to_string(value) + " --set " + tagKey +
         "=text:" + vandrel::game::integrityTag(value, kIntegrityOffset) + " ";
}
std::string balls(std::int32_t v) {
  return tagged("Balls", "encod1", v);
}
std::string bestLevel(std::int32_t v) {
  return tagged("BestLevel", "encod2", v);
}

class StoredLimits : public vandrel::test::TempFolderTest {};

}  // namespace

TEST_F(StoredLimits, NumbersAtTheirLimitsEnterTheGameInRange) {
  struct Case {
    const char* what;
    std::string args;
    std::vector<std::pair<const char*, nlohmann::json>> prefs;  // expected stored values
    const char* event = nullptr;                                // an analytics event expected once
    const char* scene = "1";
    std::string counter{};  // the ball counter's text expected
  } cases[] = {
      {"balls at the top",
       balls(kMax),
       {{"Balls", kMax}, {"Season", 1}},
       nullptr,
       "1",
       vandrel::base::persianDigits(std::to_string(vandrel::game::ranges::kCountLimit - 1))},
      {"balls at the bottom", balls(kMin), {{"Balls", kMin}, {"Season", 1}}, nullptr, "1", "۰"},
      {"season count at the top", "--set MaxSeason=" + std::to_string(kMax), {{"MaxSeason", 8}}},
      {"season count at the bottom",
       "--set MaxSeason=" + std::to_string(kMin),
       {{"MaxSeason", 8}, {"SpecialBall01", 1}}},
      {"best level at the top", bestLevel(kMax), {{"Season", 1}, {"LoadLevelNumber", 0}}},
      {"best level at the bottom", bestLevel(kMin), {{"Season", 1}, {"LoadLevelNumber", 0}}},
      {"best level -15 (season 0)", bestLevel(-15), {{"Season", 1}, {"LoadLevelNumber", 0}}},
      {"best level -10 (season 0 at map 0)", bestLevel(-10), {{"Season", 1}, {"LoadLevelNumber", 0}}},
      {"quality choice at the bottom", "--set Graphic=" + std::to_string(kMin), {{"Graphic", kMin}}},
      {"quality choice at the top", "--set Graphic=" + std::to_string(kMax), {{"Graphic", kMax}}},
      {"a huge challenge score",
       "--set ChallengeEndTime=text:1000000000 --set ChallengeCurrentScore=3e38",
       {{"ChallengeCurrentScore", 0.0}},
       "Challenge:FinalScore:1000000000"},
      {"a challenge end beyond the calendar",
       std::string("--set ChallengeEndTime=text:") + kBeyondTheCalendar +
           " --set ChallengeCurrentScore=250 --set Row1=1",
       {{"Row1", 0}, {"ChallengeCurrentScore", 0.0}},
       "Challenge:FinalScore:200"},
      {"a tournament end beyond the calendar",
       std::string("--set finish_timestamp=text:") + kBeyondTheCalendar + " --set RecordTryCount=3",
       {{"RecordTryCount", 0}}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(path("data"));
    std::string report = path("report.json");
    std::filesystem::remove(report);
    auto run = vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --seconds 4 --report " +
                                         report + " " + c.args);
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << c.what << "\n" << run.output;
    auto r = readJson(report);
    EXPECT_EQ(r["scene"]["name"], c.scene) << c.what;
    for (const auto& [key, value] : c.prefs) EXPECT_EQ(r["prefs"][key], value) << c.what << ": " << key;
    if (!c.counter.empty()) {
      EXPECT_EQ(r["texts"]["BallsCounter"], c.counter) << c.what;
    }
    if (c.event) {
      int sent = 0;
      for (const auto& e : r["events"]) sent += e["id"] == c.event;
      EXPECT_EQ(sent, 1) << c.what << ": " << c.event;
    }
  }
}

TEST_F(StoredLimits, BallsAtTheTopStayInRangeThroughTheBonusLevel) {
  // The last map of season 1 at the frontier: its goal ends the season and opens the bonus level,
  // whose glass panels add to a ball count read at the top of its range.
  std::string report = path("report.json");
  auto run =
      vandrel::test::runVandrel("--headless --seed 7 --autoplay --seconds 120 --data-dir " + path("data") +
                                " --report " + report + " " + balls(kMax) + bestLevel(9));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("autoplay: scene Bonus"), std::string::npos) << run.output;
  auto r = readJson(report);
  std::int32_t left = r["prefs"]["Balls"];
  // Written again (a glass panel, a missed attempt), from the top of the range, not from the stored top.
  EXPECT_LE(left, vandrel::game::ranges::kCountLimit);
  EXPECT_GT(left, vandrel::game::ranges::kCountLimit - 100);
  EXPECT_EQ(r["prefs"]["encod1"], vandrel::game::integrityTag(left, kIntegrityOffset));
}
