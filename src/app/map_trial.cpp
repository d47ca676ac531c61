#include "app/map_trial.hpp"

#include <cstdio>
#include <map>
#include <string>

#include "app/autoplay.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"
#include "scenes/season_scene.hpp"

namespace vandrel::app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxSeconds = 240.0;

// A fresh world at the frontier of the map, its first scene loaded.
struct TrialWorld {
  platform::Services services = platform::Services::fakes();
  engine::World world;

  TrialWorld(int season, int map, std::uint64_t seed, const game::SeasonData* extra = nullptr)
      : world(engine::WorldOptions{&services, seed}) {
    scenes::registerBuildList(world.scenes());
    if (extra) {
      // A scene after the game's own: its dressing stores its build index as the season, so the
      // map's frontier is counted from there.
      season = world.scenes().add("LevelTrial",
                                  [data = *extra](engine::World& w) { scenes::buildSeasonScene(w, data); });
    }
    game::Prefs prefs(*services.prefs);
    int offset = static_cast<int>(services.settings->integer("integrity.offset"));
    prefs.set(game::keys::MaxSeason, scenes::kSeasonCount);
    prefs.set(game::keys::Season, season);
    prefs.set(game::keys::LoadLevelNumber, map);
    prefs.set(game::keys::Tutorial, 1);
    prefs.set(game::keys::FirstStart, 1);  // past the first scene of the run: no greeting menu
    game::writeBalls(prefs.store(), 1000, offset);
    game::writeBestLevel(prefs.store(), (season - 1) * 10 + map, offset);
    world.loadSceneNow(season);
  }
};

// Counts the attempts after a frame; false once the trial is over (the goal, or out of attempts).
bool keepsPlaying(engine::World& world, int map, bool& wasReady, MapTrial& out) {
  engine::Object* o = world.find("Soccer Ball");
  auto* ball = o ? o->get<game::FootBallHandler>() : nullptr;
  if (!ball) return false;
  if (ball->isReady && !wasReady) ++out.attempts;
  wasReady = ball->isReady;
  if (ball->MapNumber != map) {
    out.passed = true;
    return false;
  }
  return out.attempts <= kTrialMaxAttempts;
}

// One finger on the tap area: down in one frame, lifted at the start of the next.
struct Finger {
  engine::World& world;
  glm::vec2 at{0.0f};
  bool down = false;

  void press() {
    at = world.subsystem<engine::ui::UiSystem>().tapPoint();
    world.input().queuePointer({0, engine::PointerEvent::Phase::Down, at});
    down = true;
  }
  // True when the finger was down and is lifted now.
  bool liftIfDown() {
    if (!down) return false;
    world.input().queuePointer({0, engine::PointerEvent::Phase::Up, at});
    down = false;
    return true;
  }
};

}  // namespace

namespace {

MapTrial playWithBot(TrialWorld& trial, int map) {
  engine::World& world = trial.world;

  Finger finger{world};
  std::FILE* quiet = std::fopen("/dev/null", "w");
  app::Autoplay bot({[&] { finger.press(); }, [](const std::string&) { return false; }}, quiet);
  MapTrial out;
  bool wasReady = false;
  for (double t = 0.0; t < kMaxSeconds; t += kFrame) {
    if (!finger.liftIfDown()) bot.beforeFrame(world);
    world.tick(kFrame);
    if (!keepsPlaying(world, map, wasReady, out)) break;
  }
  if (quiet) std::fclose(quiet);
  return out;
}

}  // namespace

MapTrial playMapWithBot(int season, int map, std::uint64_t seed) {
  TrialWorld trial(season, map, seed);
  return playWithBot(trial, map);
}

MapTrial playProMapWithBot(int pro, int map, std::uint64_t seed, bool* loaded) {
  static std::map<int, Result<game::SeasonData>> files;  // read once per run
  auto it = files.find(pro);
  if (it == files.end()) it = files.emplace(pro, game::loadSeason(game::proMapFile(pro))).first;
  if (loaded) *loaded = it->second.ok();
  if (!it->second.ok()) return {};
  TrialWorld trial(0, map, seed, &it->second.value());
  return playWithBot(trial, map);
}

HumanPlayer::HumanPlayer(Kind kind, double rhythm, std::uint64_t seed)
    : kind_(kind), rhythm_(rhythm), random_(seed), untilTap_(0.0) {
  untilTap_ = nextGap();
}

double HumanPlayer::nextGap() {
  double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;  // [0, 1), the same on every library
  return rhythm_ * (1.0 + kJitter * (2.0 * unit - 1.0));
}

bool HumanPlayer::tapThisFrame(double frame, bool hintShown) {
  bool hintTap = kind_ == Kind::Hint && hintShown && !hintWas_;
  hintWas_ = hintShown;
  untilTap_ -= frame;
  if (untilTap_ > 0.0) return hintTap;
  untilTap_ += nextGap();
  return true;
}

MapTrial playMapAsHuman(int season, int map, std::uint64_t seed, HumanPlayer::Kind kind, double rhythm) {
  TrialWorld trial(season, map, seed);
  engine::World& world = trial.world;
  // Its own draws, so that the game's random sequence is the one the bot meets too.
  HumanPlayer player(kind, rhythm, seed * 0x9E3779B97F4A7C15ull + 1);

  Finger finger{world};
  double sinceButton = 0.0;
  MapTrial out;
  bool wasReady = false;
  for (double t = 0.0; t < kMaxSeconds; t += kFrame) {
    finger.liftIfDown();
    sinceButton += kFrame;
    // The same buttons the bot presses; like the bot's runner here, a press is only looked at.
    bool pressed = sinceButton > 0.5 && obviousButtonToPress(world);
    if (pressed) sinceButton = 0.0;
    engine::Object* hint = world.find("ShootUI");  // read for what the screen shows, nothing else
    bool hintShown = hint && hint->activeInHierarchy();
    if (player.tapThisFrame(kFrame, hintShown) && !pressed) finger.press();
    world.tick(kFrame);
    if (!keepsPlaying(world, map, wasReady, out)) break;
  }
  return out;
}

}  // namespace vandrel::app
