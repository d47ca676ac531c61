#include "app/game_session.hpp"

#include <filesystem>

#include "app/presets.hpp"
#include "scenes/build_list.hpp"

namespace vandrel::app {

namespace {

// assets/settings.json next to the binary (an installed game), else in the source tree.
std::filesystem::path defaultSettingsPath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path beside = exe.parent_path() / "assets" / "settings.json";
    if (std::filesystem::exists(beside, ec)) return beside;
  }
  return std::filesystem::path(VANDREL_SOURCE_DIR) / "assets" / "settings.json";
}

std::variant<platform::Services, std::string> openServices(const Options& options) {
  std::filesystem::path settingsPath =
      options.settingsPath.empty() ? defaultSettingsPath() : std::filesystem::path(options.settingsPath);
  auto settings = platform::Settings::load(settingsPath, platform::processEnvironment());
  if (auto* error = std::get_if<std::string>(&settings)) return *error;
  std::filesystem::path dataDir =
      options.dataDir.empty() ? platform::defaultDataDir() : std::filesystem::path(options.dataDir);
  return platform::openDesktopServices(
      {dataDir, std::get<platform::Settings>(std::move(settings)), options.headless});
}

}  // namespace

std::variant<std::unique_ptr<GameSession>, std::string> GameSession::open(const Options& options) {
  std::unique_ptr<GameSession> s(new GameSession());
  auto services = openServices(options);
  if (auto* error = std::get_if<std::string>(&services)) return *error;
  s->services_ = std::get<platform::Services>(std::move(services));
  if (auto error = applyPresets(*s->services_.prefs, options.presets, {})) return *error;
  s->world_ = std::make_unique<engine::World>(engine::WorldOptions{&s->services_, options.seed});
  scenes::registerBuildList(s->world_->scenes());
  return s;
}

void GameSession::start() {
  world_->loadSceneNow(0);
}

}  // namespace vandrel::app
