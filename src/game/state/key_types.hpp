#pragma once
// The type of every stored key of the key table (keys.hpp), so that tools can write keys raw.

#include <optional>
#include <string_view>

namespace vandrel::game {

enum class KeyType { Int, Float, Text };

std::optional<KeyType> storedKeyType(std::string_view key);

}  // namespace vandrel::game
