#include "app/game_session.hpp"

#include "app/audio_setup.hpp"
#include "app/presets.hpp"
#include "game/state/key_types.hpp"
#include "platform/memory_prefs_store.hpp"
#include "scenes/build_list.hpp"

namespace vandrel::app {

// --set takes the type of a key the game knows; other keys need a type prefix.
static std::optional<PresetType> knownKeyType(std::string_view key) {
  auto type = game::storedKeyType(key);
  if (!type) return std::nullopt;
  switch (*type) {
    case game::KeyType::Int: return PresetType::Int;
    case game::KeyType::Float: return PresetType::Float;
    case game::KeyType::Text: return PresetType::Text;
  }
  return std::nullopt;
}

std::variant<std::unique_ptr<GameSession>, std::string> GameSession::open(const Options& options,
                                                                          const BuildList& buildList) {
  std::unique_ptr<GameSession> s(new GameSession());
  s->services_.prefs = std::make_unique<platform::MemoryPrefsStore>();
  s->services_.clock = std::make_unique<platform::SystemWallClock>();
  if (auto error = applyPresets(*s->services_.prefs, options.presets, knownKeyType)) return *error;
  s->world_ = std::make_unique<engine::World>(engine::WorldOptions{&s->services_, options.seed});
  if (auto error = setUpAudio(*s->world_, options)) return *error;
  if (buildList)
    buildList(s->world_->scenes());
  else
    scenes::registerBuildList(s->world_->scenes());
  return s;
}

void GameSession::start() { world_->loadSceneNow(0); }

}  // namespace vandrel::app
