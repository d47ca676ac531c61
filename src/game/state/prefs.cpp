#include "game/state/prefs.hpp"

#include "engine/core/world.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

Prefs::Prefs(engine::World& world) : Prefs(*world.services().prefs) {}

std::int32_t Prefs::readInt(std::string_view name, const Range<std::int32_t>& range) const {
  std::int32_t value = range.clamp(store_->getInt(name));
  if (!range.upTo.empty()) {
    // A top that is not yet known (absent, 0) or below the range leaves the range as it is.
    std::int32_t top = store_->getInt(range.upTo);
    if (top >= range.min && top < value) value = top;
  }
  return value;
}

void Prefs::add(const Key<std::int32_t>& key, std::int32_t n) const {
  set(key, clampedSum(get(key), n, key.range));
}

}  // namespace vandrel::game
