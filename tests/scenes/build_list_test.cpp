// The build list's shape, which the start-up sequence counts seasons by.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

TEST(BuildList, StartupThenSeasonsThenTheTenOtherScenes) {
  engine::SceneList list;
  scenes::registerBuildList(list);
  EXPECT_EQ(list.count(), 1 + scenes::kSeasonCount + scenes::kScenesAfterSeasons);
  // Taking off Startup and the ten scenes after the seasons leaves the number of seasons, 8.
  EXPECT_EQ(list.count() - 11, 8);
  EXPECT_EQ(list.at(0)->name, "Startup");
  // A season's name is also its index, so scene "3" sits at index 3 and either may be used to load
  // it.
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(list.indexOf(std::to_string(s)), s);
  for (const char* name : {"Bonus", "RecordMap01", "RecordCup", "ProMapMain", "ProMap01", "ProMap02",
                           "ProMap03", "ProMap04", "VoiceMode"})
    EXPECT_GT(list.indexOf(name), 8) << name;
}

TEST(BuildList, AComingSoonSceneSaysSoAndLeadsBackToTheStart) {
  engine::World world;
  scenes::registerBuildList(world.scenes());
  world.loadSceneNow(world.scenes().indexOf("Credits"));
  // One tick runs the loaded scene before the UI is asked for its texts and the button's position.
  world.tick(1.0 / 60);
  auto& ui = world.subsystem<engine::ui::UiSystem>();
  auto texts = ui.visibleTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](auto& t) { return t.second == "سازندگان بازی"; }));
  auto target = ui.pressTarget("BackBtn");
  ASSERT_TRUE(target.ok());
  glm::vec2 at = target.value().point;
  // Press and release are queued at the button's own point and handled by one tick, so the tap
  // goes through the input queue and not straight to the button's handler.
  world.input().queuePointer({0, engine::PointerEvent::Phase::Down, at});
  world.input().queuePointer({0, engine::PointerEvent::Phase::Up, at});
  world.tick(1.0 / 60);
  EXPECT_EQ(world.activeSceneIndex(), 0);
}

TEST(BuildList, SeasonsAndTheBonusAreRealPlayScenes) {
  engine::World world;
  scenes::registerBuildList(world.scenes());
  for (const char* name : {"1", "5", "8", "Bonus"}) {
    world.loadSceneNow(world.scenes().indexOf(name));
    engine::Object* ball = world.find("Soccer Ball");
    ASSERT_NE(ball, nullptr) << name;
    EXPECT_EQ(ball->tag(), "Player");
    auto* handler = ball->get<game::FootBallHandler>();
    ASSERT_NE(handler, nullptr) << name;
    // The flag must match the scene both ways: the bonus has it set and no maps, a season has it
    // clear and ten maps.
    EXPECT_EQ(handler->Bonus, std::string(name) == "Bonus");
    EXPECT_EQ(handler->Maps.size(), std::string(name) == "Bonus" ? 0u : 10u) << name;
    EXPECT_TRUE(world.find("UICanvas/ShootTouch")) << name;
  }
}
