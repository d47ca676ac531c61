#include "app/game_session.hpp"

#include "app/audio_setup.hpp"
#include "app/presets.hpp"
#include "platform/memory_prefs_store.hpp"
#include "scenes/build_list.hpp"

namespace vandrel::app {

std::variant<std::unique_ptr<GameSession>, std::string> GameSession::open(const Options& options) {
  std::unique_ptr<GameSession> s(new GameSession());
  s->services_.prefs = std::make_unique<platform::MemoryPrefsStore>();
  s->services_.clock = std::make_unique<platform::SystemWallClock>();
  if (auto error = applyPresets(*s->services_.prefs, options.presets, {})) return *error;
  s->world_ = std::make_unique<engine::World>(engine::WorldOptions{&s->services_, options.seed});
  if (auto error = setUpAudio(*s->world_, options)) return *error;
  scenes::registerBuildList(s->world_->scenes());
  return s;
}

void GameSession::start() { world_->loadSceneNow(0); }

}  // namespace vandrel::app
