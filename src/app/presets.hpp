#pragma once
// --set KEY=VALUE: raw writes into the preferences store before start-up (no integrity tags).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "platform/prefs_store.hpp"

namespace vandrel::app {

enum class PresetType { Int, Float, Text };

// The type of a known stored key, when the game's key table has it.
using KeyTypeLookup = std::function<std::optional<PresetType>(std::string_view key)>;

// Writes every preset; on the first bad one, writes nothing and names it.
Result<void> applyPresets(platform::PrefsStore& store,
                          const std::vector<std::pair<std::string, std::string>>& presets,
                          const KeyTypeLookup& keyTypes);

}  // namespace vandrel::app
