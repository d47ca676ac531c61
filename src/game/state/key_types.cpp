#include "game/state/key_types.hpp"

#include <map>
#include <string>

#include "game/state/avatar_catalogue.hpp"
#include "game/state/player_keys.hpp"

namespace vandrel::game {
namespace {

constexpr KeyType typeOf(std::string_view name) {
  return name == "int32" ? KeyType::Int : name == "float" ? KeyType::Float : KeyType::Text;
}

const std::map<std::string, KeyType, std::less<>>& table() {
  static const std::map<std::string, KeyType, std::less<>> t = [] {
    std::map<std::string, KeyType, std::less<>> m;
#define VANDREL_KEY_TYPE(type, field, key) \
  if (std::string_view(key).size()) m.emplace(key, typeOf(#type));
    VANDREL_PLAYER_STATE(VANDREL_KEY_TYPE, VANDREL_KEY_TYPE)
#undef VANDREL_KEY_TYPE
    for (auto id : kAvatarIds) m.emplace(std::string(id), KeyType::Int);
    for (auto [key, type] : {std::pair{"encod1", KeyType::Text},
                             {"encod2", KeyType::Text},
                             {"finish_timestamp", KeyType::Text},
                             {"RecordTryCount", KeyType::Int},
                             {"Graphic", KeyType::Int},
                             {"player_id", KeyType::Text},
                             {"country", KeyType::Text}})
      m.emplace(key, type);
    for (int i = 0; i < 9; ++i) {
      m.emplace("Row" + std::to_string(i), KeyType::Int);
      m.emplace("Challeng" + std::to_string(i), KeyType::Text);
    }
    return m;
  }();
  return t;
}

}  // namespace

std::optional<KeyType> storedKeyType(std::string_view key) {
  auto it = table().find(key);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

}  // namespace vandrel::game
