/*
 * Fills the scene list in build-index order, pairing each name with the function that builds its
 * scene. Position is identity here: Startup is 0, the seasons 1 to 8, Bonus 9, the record scenes
 * 10 and 11, the pro scenes 12 to 16, VoiceMode 17 and Credits 18, so an entry inserted in the
 * middle shifts every later index.
 */
#include "scenes/build_list.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "scenes/bonus_scene.hpp"
#include "scenes/coming_soon_scene.hpp"
#include "scenes/record/record_scene.hpp"
#include "scenes/season_scene.hpp"
#include "scenes/startup_scene.hpp"
#include "scenes/voice_scene.hpp"

namespace vandrel::scenes {

namespace {

// The title is captured by value because the list keeps the builder after this call's argument is
// gone.
void addComingSoon(engine::SceneList& list, std::string name, std::string title) {
  list.add(std::move(name), [title](engine::World& world) { buildComingSoonScene(world, title); });
}

}  // namespace

void registerBuildList(engine::SceneList& list) {
  list.add("Startup", buildStartupScene);
  // Season s is build index s; the number of seasons is the scene count minus the 11 others.
  for (int season = 1; season <= kSeasonCount; ++season)
    list.add(std::to_string(season), [season](engine::World& world) { buildSeasonScene(world, season); });
  list.add("Bonus", buildBonusScene);
  list.add("RecordMap01", [](engine::World& world) { buildRecordScene(world); });
  list.add("RecordCup", [](engine::World& world) { buildRecordScene(world); });
  addComingSoon(list, "ProMapMain", "حالت حرفه‌ای");
  for (int map = 1; map <= 4; ++map)
    addComingSoon(list, "ProMap0" + std::to_string(map),
                  "نقشه‌ی حرفه‌ای " + base::persianDigits(std::to_string(map)));
  list.add("VoiceMode", buildVoiceScene);
  addComingSoon(list, "Credits", "سازندگان بازی");
}

}  // namespace vandrel::scenes
