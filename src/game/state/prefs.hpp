#pragma once
// Typed reads and writes of the stored keys (keys.hpp). A read brings a stored number into its
// key's range, so a damaged, foreign or edited value enters the game only as the nearest value in
// range; a write stores the value as given. Keys of the tag rule have no plain write: their values
// are written with their tags by writeBalls / writeBestLevel (integrity.hpp). A write is on disk
// when it returns, or later for the keys whose class allows it (player_keys.hpp).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/state/keys.hpp"
#include "game/state/stored_key.hpp"
#include "platform/prefs_store.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::game {

class Prefs {
 public:
  explicit Prefs(platform::PrefsStore& store) : store_(&store) {}
  // The store of the world's services.
  explicit Prefs(engine::World& world);

  template <Writer W>
  std::int32_t get(const Key<std::int32_t, W>& key) const {
    return readInt(key.name, key.range);
  }
  template <Writer W>
  float get(const Key<float, W>& key) const {
    return key.range.clamp(store_->getFloat(key.name));
  }
  template <Writer W>
  std::string get(const Key<std::string, W>& key) const {
    return store_->getText(key.name);
  }

  // Each write is as durable as its key's class in the key table.
  void set(const Key<std::int32_t>& key, std::int32_t value) const {
    store_->write(key.name, value, key.durability);
  }
  void set(const Key<float>& key, float value) const { store_->write(key.name, value, key.durability); }
  void set(const Key<std::string>& key, std::string_view value) const {
    store_->write(key.name, std::string(value), key.durability);
  }
  // A value of the tag rule is never written without its tag: use writeBalls / writeBestLevel.
  template <typename T, typename V>
  void set(const TaggedKey<T>& key, const V& value) const = delete;

  // Adds n to the value read, staying within the key's range (no overflow at its ends).
  void add(const Key<std::int32_t>& key, std::int32_t n) const;

  template <typename T, Writer W>
  bool has(const Key<T, W>& key) const {
    return store_->hasKey(key.name);
  }
  template <typename T>
  void erase(const Key<T>& key) const {
    store_->deleteKey(key.name);
  }

  // All the writes inside reach storage together or not at all.
  void transaction(const std::function<void()>& writes) const { store_->transaction(writes); }

  // The untyped store, for the tag rule and for tools that handle every key alike.
  platform::PrefsStore& store() const { return *store_; }

 private:
  std::int32_t readInt(std::string_view name, const Range<std::int32_t>& range) const;

  platform::PrefsStore* store_;
};

}  // namespace vandrel::game
