/*
 * Plays one record section with the bot in a world of its own and reports whether it was passed
 * and in how many attempts. The scene is loaded and ticked once so that its course exists, the
 * chosen section is swapped in, and the run is started. Then each frame queues input, ticks the
 * world and reads the ball and the course for the outcome.
 */
#include "app/record_trial.hpp"

#include <cstdio>

#include "app/autoplay.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_map_generator.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"
#include "scenes/record/record_scene.hpp"

namespace vandrel::app {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxSeconds = 240.0;
constexpr int kSpareBalls = 1000;
}  // namespace

MapTrial playRecordSectionWithBot(const std::string& list, std::size_t index, std::uint64_t seed) {
  // Declared before the world, which is given its address, so it is destroyed after it.
  platform::Services services = platform::Services::fakes();
  engine::World world(engine::WorldOptions{&services, seed});
  scenes::registerBuildList(world.scenes());
  world.loadSceneNow(world.scenes().indexOf("RecordMap01"));
  world.tick(kFrame);  // the course's first sections and the first set-back

  MapTrial out;
  engine::Object* generatorObject = world.find("MapGenerator");
  auto* course = generatorObject ? generatorObject->get<game::RecordMapGenerator>() : nullptr;
  engine::Object* canvas = world.find("UICanvas");
  auto* menu = canvas ? canvas->get<game::RecMainMenuHandler>() : nullptr;
  engine::Object* ballObject = world.find("Soccer Ball");
  auto* ball = ballObject ? ballObject->get<game::RecFootballHandler>() : nullptr;
  // Without all three parts no play is possible; the result then says not passed, with 0 attempts.
  if (!course || !menu || !ball) return out;
  // The section to try takes the place of the first one.
  course->CurrentMap.with([&](engine::Object& o) { world.destroy(o); });
  course->CurrentMap = world.instantiate(scenes::recordSectionTemplate(list, index));
  menu->StartWithBallBtn(game::RecMainMenuHandler::kFreeBalls);
  // Set after StartWithBallBtn, so this count stands whatever the handler leaves in the field.
  ball->RecBall = kSpareBalls;

  struct Finger {
    engine::World& world;
    glm::vec2 at{0.0f};
    bool down = false;
  } finger{world};
  std::FILE* quiet = std::fopen("/dev/null", "w");
  Autoplay bot({[&] {
                  finger.at = world.subsystem<engine::ui::UiSystem>().tapPoint();
                  world.input().queuePointer({0, engine::PointerEvent::Phase::Down, finger.at});
                  finger.down = true;
                },
                [](const std::string&) { return false; }},
               quiet);
  bool wasReady = false;
  for (double t = 0.0; t < kMaxSeconds; t += kFrame) {
    // A tap takes two frames, down in one and up in the next, and the bot gets no turn in the
    // second.
    if (finger.down) {
      world.input().queuePointer({0, engine::PointerEvent::Phase::Up, finger.at});
      finger.down = false;
    } else {
      bot.beforeFrame(world);
    }
    world.tick(kFrame);
    // An attempt is counted when isReady turns from false to true, not for each frame it stays
    // true.
    if (ball->isReady && !wasReady) ++out.attempts;
    wasReady = ball->isReady;
    // Tested before the attempt limit, so a goal counts even in the frame that goes over it. With
    // a limit of 12, the trial gives up as the 13th attempt starts.
    if (course->MapNumber > 0) {
      out.passed = true;
      break;
    }
    if (out.attempts > kTrialMaxAttempts) break;
  }
  if (quiet) std::fclose(quiet);
  return out;
}

}  // namespace vandrel::app
