#pragma once
// One running game: its services, its world with the build list, and the first scene.
// The windowed game and the headless runner both drive a session frame by frame.

#include <memory>
#include <string>

#include "app/options.hpp"
#include "engine/core/world.hpp"
#include "platform/services.hpp"

namespace vandrel::app {

class GameSession {
 public:
  // Opens the desktop services (settings, preferences store in the data folder, analytics, ...)
  // and applies the presets; start() loads the start-up scene. The error names what is wrong.
  static std::variant<std::unique_ptr<GameSession>, std::string> open(const Options& options);

  void start();
  void frame(double realSeconds) {
    world_->tick(realSeconds);
    services_.pump();  // permission answers, due notifications
  }

  engine::World& world() { return *world_; }
  platform::Services& services() { return services_; }

 private:
  GameSession() = default;
  platform::Services services_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace vandrel::app
