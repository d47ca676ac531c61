/*
 * Checks all presets first and turns each into a stored write, then runs the writes together in
 * one store transaction. An error return during the checks therefore leaves the store untouched.
 */
#include "app/presets.hpp"

#include <cmath>
#include <limits>

#include "base/numbers.hpp"

namespace vandrel::app {

namespace {

struct TypedValue {
  PresetType type;
  std::string text;
};

// Only the first prefix is removed, so "text:int:5" gives the text "int:5".
std::optional<TypedValue> splitPrefix(const std::string& value) {
  for (auto [prefix, type] : {std::pair{"int:", PresetType::Int}, std::pair{"float:", PresetType::Float},
                              std::pair{"text:", PresetType::Text}}) {
    std::string_view p(prefix);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (value.rfind(p, 0) == 0) return TypedValue{type, value.substr(p.size())};
  }
  return std::nullopt;
}

}  // namespace

Result<void> applyPresets(platform::PrefsStore& store,
                          const std::vector<std::pair<std::string, std::string>>& presets,
                          const KeyTypeLookup& keyTypes) {
  std::vector<std::function<void()>> writes;
  for (const auto& [key, raw] : presets) {
    std::optional<TypedValue> typed = splitPrefix(raw);
    if (!typed) {
      // Asked only when there is no prefix, so a prefix overrides the key's known type.
      std::optional<PresetType> known = keyTypes ? keyTypes(key) : std::nullopt;
      if (!known)
        return fail("--set " + key + ": unknown key type; write int:, float: or text: before the value");
      typed = TypedValue{*known, raw};
    }
    switch (typed->type) {
      case PresetType::Int: {
        // The range is checked before narrowing: 2147483647 passes and 2147483648 is refused.
        auto v = base::parseInteger(typed->text);
        if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
            *v > std::numeric_limits<std::int32_t>::max())
          return fail("--set " + key + ": \"" + typed->text + "\" is not a 32-bit integer");
        writes.push_back([&store, key, n = static_cast<std::int32_t>(*v)] { store.setInt(key, n); });
        break;
      }
      case PresetType::Float: {
        auto v = base::parseDecimal(typed->text);
        // Finite doubles beyond the float range, such as 1e39, are refused before the cast.
        if (!v || !std::isfinite(*v) || std::abs(*v) > std::numeric_limits<float>::max())
          return fail("--set " + key + ": \"" + typed->text + "\" is not a 32-bit float");
        writes.push_back([&store, key, f = static_cast<float>(*v)] { store.setFloat(key, f); });
        break;
      }
      case PresetType::Text:
        writes.push_back([&store, key, t = typed->text] { store.setText(key, t); });
        break;
    }
  }
  // The writes run in command-line order, so the last preset of a repeated key wins.
  store.transaction([&] {
    for (auto& w : writes) w();
  });
  return ok();
}

}  // namespace vandrel::app
