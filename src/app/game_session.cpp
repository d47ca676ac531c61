/*
 * Opens a game session step by step, each step using what the earlier ones left: the log file, the
 * services built from the settings, the presets, the world, its audio and its scene list. A log
 * file that cannot be opened only gives a warning; any other failure here ends the opening with
 * its error, and the partly built session is freed with it. Nothing is loaded until start() runs.
 */
#include "app/game_session.hpp"

#include <filesystem>

#include "app/audio_setup.hpp"
#include "app/presets.hpp"
#include "base/asset_folder.hpp"
#include "base/log.hpp"
#include "base/log_file.hpp"
#include "game/state/key_types.hpp"
#include "scenes/build_list.hpp"

namespace vandrel::app {

// --set takes the type of a key the game knows; other keys need a type prefix.
static std::optional<PresetType> knownKeyType(std::string_view key) {
  // With nullopt, applyPresets refuses the key unless its value carries a prefix, as in "int:5".
  auto type = game::storedKeyType(key);
  if (!type) return std::nullopt;
  switch (*type) {
    case game::KeyType::Int:
      return PresetType::Int;
    case game::KeyType::Float:
      return PresetType::Float;
    case game::KeyType::Text:
      return PresetType::Text;
  }
  return std::nullopt;
}

namespace {

Result<platform::Services> openServices(const Options& options, const std::filesystem::path& dataDir,
                                        std::unique_ptr<platform::WallClock> clock) {
  // Without --settings the path is the asset folder's marker file, so the asset folder must be
  // chosen before a session is opened.
  std::filesystem::path settingsPath = options.settingsPath.empty()
                                           ? base::assetFolder() / base::kAssetMarker
                                           : std::filesystem::path(options.settingsPath);
  auto settings = base::Settings::load(settingsPath, base::processEnvironment());
  if (!settings.ok()) return fail(settings.error());
  return platform::openDesktopServices(
      {dataDir, std::move(settings).value(), options.headless, std::move(clock)});
}

}  // namespace

Result<std::unique_ptr<GameSession>> GameSession::open(const Options& options, const BuildList& buildList) {
  std::unique_ptr<GameSession> s(new GameSession());
  std::unique_ptr<platform::WallClock> clock;
  // The session keeps a bare pointer for moving the clock on, taken before ownership passes to the
  // services. Without --now both pointers stay null.
  if (options.nowUnixSeconds) {
    auto scripted = std::make_unique<platform::ScriptedWallClock>(*options.nowUnixSeconds);
    s->scriptedClock_ = scripted.get();
    clock = std::move(scripted);
  }
  s->dataDir_ = options.dataDir.empty() ? platform::defaultDataDir() : std::filesystem::path(options.dataDir);
  {
    std::error_code ec;
    std::filesystem::create_directories(s->dataDir_, ec);  // a failure is the services' to report
    auto logFile = base::LogFile::open(s->dataDir_);
    if (logFile.ok())
      s->logFile_ = std::move(logFile).value();
    else
      base::logWarning("app", logFile.error());
  }
  base::logInfo("app", "assets from " + base::assetFolder().string());
  auto services = openServices(options, s->dataDir_, std::move(clock));
  if (!services.ok()) return fail(services.error());
  s->services_ = std::move(services).value();
  if (s->services_.settings->text("server.base_url") == platform::kEmbeddedServer) {
    s->embedded_ = std::make_unique<EmbeddedServer>(s->dataDir_);
    s->services_.server->awaitAddress(s->embedded_->address());
  }
  // The presets are stored before the world exists, so the first scene already finds them.
  if (auto presets = applyPresets(*s->services_.prefs, options.presets, knownKeyType); !presets.ok())
    return fail(presets.error());
  // The world holds a pointer to the services inside the session. The session lives on the heap,
  // so handing its unique_ptr to the caller leaves that address unchanged.
  s->world_ = std::make_unique<engine::World>(engine::WorldOptions{&s->services_, options.seed});
  // Simulated answer latency counts on the frame clock, which time scale 0 does not stop.
  s->services_.server->setClock([world = s->world_.get()] { return world->time().realtime; });
  if (auto audio = setUpAudio(*s->world_, options); !audio.ok()) return fail(audio.error());
  // An empty std::function tests as false, so the default argument selects the game's own list.
  if (buildList)
    buildList(s->world_->scenes());
  else
    scenes::registerBuildList(s->world_->scenes());
  return s;
}

// Loads the scene at index 0 of the list that open() filled, so the order of registration decides
// which scene comes first.
void GameSession::start() {
  world_->loadSceneNow(0);
}

}  // namespace vandrel::app
