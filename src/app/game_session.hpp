#pragma once
// One running game: its services, its world with the build list, and the first scene.
// The windowed game and the headless runner both drive a session frame by frame.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/embedded_server.hpp"
#include "app/options.hpp"
#include "base/log_file.hpp"
#include "base/result.hpp"
#include "engine/core/world.hpp"
#include "platform/services.hpp"

namespace vandrel::app {

// Fills a world's scene list; the game's own build list unless a test brings its scenes.
using BuildList = std::function<void(engine::SceneList&)>;

class GameSession {
 public:
  // Opens the desktop services (settings, preferences store in the data folder, analytics, ...)
  // and applies the presets; start() loads the start-up scene. The error names what is wrong.
  // Tests may bring a build list of their own; the game's is used otherwise.
  static Result<std::unique_ptr<GameSession>> open(const Options& options, const BuildList& buildList = {});

  void start();
  void frame(double realSeconds) {
    world_->tick(realSeconds);
    services_.pump();  // permission answers, due notifications, server answers
  }

  engine::World& world() { return *world_; }
  platform::Services& services() { return services_; }
  // The folder of the preferences store and the game's other files.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The wall clock that --now set, which the run moves on; none without --now.
  platform::ScriptedWallClock* scriptedClock() { return scriptedClock_; }
  // The game server inside the game, when the settings ask for it.
  EmbeddedServer* embeddedServer() { return embedded_.get(); }

 private:
  GameSession() = default;
  std::unique_ptr<base::LogFile> logFile_;    // first in, last out: it takes every other's lines
  std::unique_ptr<EmbeddedServer> embedded_;  // outlives the services' link to it
  platform::Services services_;
  platform::ScriptedWallClock* scriptedClock_ = nullptr;  // owned by services_
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace vandrel::app
