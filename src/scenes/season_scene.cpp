#include "scenes/season_scene.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "engine/ui/image.hpp"
#include "game/play/common/camera_shake.hpp"
#include "game/play/dressing/stadium.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "scenes/coming_soon_scene.hpp"
#include "scenes/main_canvas.hpp"
#include "scenes/map_pieces.hpp"
#include "scenes/play_captions.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/season_dressing.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

namespace {

// Level files are read once per run: a season is loaded again at every retry of a season.
const Result<game::SeasonData>& seasonData(int season) {
  static std::map<int, Result<game::SeasonData>> cache;
  auto it = cache.find(season);
  if (it == cache.end()) it = cache.emplace(season, game::loadSeason(game::seasonFile(season))).first;
  return it->second;
}

// The camera shake of the falling rocks: the effect on the camera and "Shaker" with its values.
void addShaker(engine::World& world) {
  if (engine::Object* camera = world.find("Main Camera")) camera->add<game::play::CameraShakeEffect>();
  auto& shake = world.create("Shaker").add<game::play::Shake>();
  shake.duration = 0.45f;
  shake.speed = 40.0f;
  shake.amount = {0.25f, 0.2f, 0.0f};
}

// The play-time counter on a dark pill in the middle of the top bar, between the menu button and
// the ball counter in play; drawn under the menus, so the home page's header covers it. It stores
// the time under "Timer". The word "زمان" in front says what the figures are.
void addPlayTime(engine::Object& canvas) {
  engine::Object& pill = ui_kit::box(canvas, "PlayTime", {0.5f, 1.0f}, {210.0f, 56.0f}, {0.0f, -24.0f},
                                     {0.08f, 0.1f, 0.14f, 0.7f});
  if (auto* image = pill.get<engine::ui::Image>()) {
    image->raycastTarget = false;  // taps go on to the kick area
    image->cornerRadius = 28.0f;
  }
  ui_kit::label(pill, "PlayTimeLabel", "زمان", 26.0f, {1.0f, 0.5f}, {72.0f, 56.0f}, {-14.0f, 0.0f},
                ui_kit::colours::kNote);
  engine::ui::TextLabel& text = ui_kit::label(pill, "PlayTimeText", "۰:۰۰", 36.0f, {0.0f, 0.5f},
                                              {120.0f, 56.0f}, {14.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  pill.add<game::play::TimerForTest>().timerText = &text;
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
    buildHazards(world, map, data.maps[i], look, data.pro > 0);
    ball.Maps.push_back(&map);
    ball.MapStartpos.push_back(map.findChild("StartPos"));
    roots.push_back(&map);
  }
  buildMainCanvas(world, ball, [&ball](engine::Object& canvas) {
    buildPlayCaptions(canvas, ball);
    addPlayTime(canvas);
  });
  // The camera starts behind the map the scene opens at, and follows the ball from there.
  int first = std::clamp(game::Prefs(world).get(game::keys::LoadLevelNumber), 0,
                         static_cast<int>(data.maps.size()) - 1);
  buildCameraAndLight(world, ball.MapStartpos[static_cast<std::size_t>(first)].get()->transform().position());
  ball.WinParticlePos = world.find("Main Camera/WinParticlePos");
  dressSeason(world, data, roots, look);
  addShaker(world);
}

void buildSeasonScene(engine::World& world, int season) {
  const auto& data = seasonData(season);
  if (!data.ok()) {
    base::logError("levels", data.error());
    buildUnavailableScene(world, "فصل " + base::persianDigits(std::to_string(season)),
                          "پرونده‌ی این فصل خراب است");
    return;
  }
  buildSeasonScene(world, data.value());
}

}  // namespace vandrel::scenes
