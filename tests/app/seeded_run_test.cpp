// A seeded autoplay run from a fresh install must give the same game as the recorded one: the
// bot's lines, the analytics events, the stored state and the scene it ends in. Engine speed-ups
// and refactors keep every game result; a change that means to alter play re-records the file with
// VANDREL_RECORD_SEEDED_RUN=1 and says why in its commit.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "vandrel_process.hpp"

namespace {

const char* kRecording = VANDREL_TEST_SOURCE_DIR "/app/golden/seeded_autoplay_run.json";

nlohmann::json gameOf(const vandrel::test::ProcessRun& run, const nlohmann::json& report) {
  nlohmann::json lines = nlohmann::json::array();
  std::istringstream out(run.output);
  for (std::string line; std::getline(out, line);)
    if (line.rfind("autoplay:", 0) == 0) lines.push_back(line);
  return {{"autoplay", lines},
          {"events", report.at("events")},
          {"prefs", report.at("prefs")},
          {"scene", report.at("scene")},
          {"frames", report.at("frames")}};
}

class SeededRun : public vandrel::test::TempFolderTest {};

}  // namespace

TEST_F(SeededRun, AutoplayFromAFreshInstallPlaysTheRecordedGame) {
  auto run = vandrel::test::runVandrel("--headless --seed 7 --autoplay --seconds 400 --data-dir " +
                                       path("data") + " --report " + path("report.json"));
  ASSERT_EQ(run.status, 0) << run.output;
  nlohmann::json game = gameOf(run, readJson(path("report.json")));

  if (std::getenv("VANDREL_RECORD_SEEDED_RUN")) {
    std::ofstream(kRecording) << game.dump(1) << "\n";
    GTEST_SKIP() << "recorded " << kRecording;
  }
  nlohmann::json recorded = readJson(kRecording);
  for (const auto& [member, value] : recorded.items())
    EXPECT_EQ(game.at(member), value) << member << " differs from the recorded run";
}
