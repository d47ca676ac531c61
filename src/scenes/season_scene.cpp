#include "scenes/season_scene.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "scenes/coming_soon_scene.hpp"
#include "scenes/map_pieces.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/season_dressing.hpp"

namespace vandrel::scenes {

namespace {

// Level files are read once per run: a season is loaded again at every retry of a season.
const Result<game::SeasonData>& seasonData(int season) {
  static std::map<int, Result<game::SeasonData>> cache;
  auto it = cache.find(season);
  if (it == cache.end()) it = cache.emplace(season, game::loadSeason(game::seasonFile(season))).first;
  return it->second;
}

}  // namespace

void buildSeasonScene(engine::World& world, const game::SeasonData& data) {
  game::FootBallHandler& ball = buildBall(world, data.kick, data.ball);
  const SeasonLook& look = seasonLook(data.season);
  registerMapTemplates(world, look);
  std::vector<engine::Object*> roots;
  for (std::size_t i = 0; i < data.maps.size(); ++i) {
    glm::vec3 origin(0.0f, 0.0f, data.mapSpacing * static_cast<float>(i));
    engine::Object& map = buildMap(world, data.maps[i], origin, "Map" + std::to_string(i), look);
    ball.Maps.push_back(&map);
    ball.MapStartpos.push_back(map.findChild("StartPos"));
    roots.push_back(&map);
  }
  buildPlayCanvas(world, ball);
  // The camera starts behind the map the scene opens at, and follows the ball from there.
  int first = std::clamp(game::Prefs(world).get(game::keys::LoadLevelNumber), 0,
                         static_cast<int>(data.maps.size()) - 1);
  buildCameraAndLight(world, ball.MapStartpos[static_cast<std::size_t>(first)].get()->transform().position());
  ball.WinParticlePos = world.find("Main Camera/WinParticlePos");
  dressSeason(world, data, roots, look);
}

void buildSeasonScene(engine::World& world, int season) {
  const auto& data = seasonData(season);
  if (!data.ok()) {
    platform::logError("levels", data.error());
    buildUnavailableScene(world, "فصل " + engine::persianDigits(std::to_string(season)),
                          "پرونده‌ی این فصل خراب است");
    return;
  }
  buildSeasonScene(world, data.value());
}

}  // namespace vandrel::scenes
