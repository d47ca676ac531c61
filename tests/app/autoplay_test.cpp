// The --autoplay bot on the real season scenes. Until a start-up scene exists the test's own
// scene 0 stands in for it: it loads the season the stored state names, as the start-up does.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

namespace {

void startsAtStoredSeason(engine::SceneList& list) {
  engine::SceneList game;
  scenes::registerBuildList(game);
  list.add("Startup", [](engine::World& world) {
    auto& prefs = *world.services().prefs;
    if (prefs.getInt("Season") < 1) prefs.setInt("Season", 1);
    world.loadScene(prefs.getInt("Season"));
  });
  for (int i = 1; i < game.count(); ++i) list.add(game.at(i)->name, game.at(i)->build);
}

}  // namespace

TEST(Autoplay, PassesTheFirstMapsOfSeasonOne) {
  auto dir = std::filesystem::temp_directory_path() / ("vandrel-autoplay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seconds = 120;
  options.dataDir = (dir / "data").string();
  options.reportPath = (dir / "report.json").string();
  options.presets = {{"Balls", "20"}, {"MaxSeason", "8"}, {"Season", "1"}, {"Tutorial", "1"}};
  ASSERT_EQ(app::HeadlessRunner(options, startsAtStoredSeason).run(), 0);
  std::ifstream in(options.reportPath);
  auto report = nlohmann::json::parse(in);
  EXPECT_GE(report["prefs"]["BestLevel"].get<int>(), 1) << report["log"].dump(1);
  std::filesystem::remove_all(dir);
}
