/*
 * Tells the value type of a stored key by its name, using a map filled once from the compile-time
 * types of the key table.
 */
#include "game/state/key_types.hpp"

#include <map>
#include <string>
#include <type_traits>

#include "game/state/keys.hpp"

namespace vandrel::game {
namespace {

template <typename T, Writer W>
constexpr KeyType typeOf(const Key<T, W>&) {
  // Any type other than int32 and float is reported as Text, so a new value type needs its own
  // branch.
  if constexpr (std::is_same_v<T, std::int32_t>)
    return KeyType::Int;
  else if constexpr (std::is_same_v<T, float>)
    return KeyType::Float;
  else
    return KeyType::Text;
}

const std::map<std::string, KeyType, std::less<>>& table() {
  static const std::map<std::string, KeyType, std::less<>> t = [] {
    std::map<std::string, KeyType, std::less<>> m;
    keys::forEachKey([&](const auto& key) { m.emplace(std::string(key.name), typeOf(key)); });
    return m;
  }();
  return t;
}

}  // namespace

std::optional<KeyType> storedKeyType(std::string_view key) {
  // The transparent comparator lets a string_view be looked up without building a string.
  auto it = table().find(key);
  if (it == table().end()) return std::nullopt;
  return it->second;
}

}  // namespace vandrel::game
