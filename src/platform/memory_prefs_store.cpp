/*
 * Keeps typed preferences in one ordered map whose values are a variant of number and text types.
 * Setters replace both the value and the type of a key, getters return a default unless the stored
 * type is the one asked for, and transaction() restores a copy of the map when its writes throw.
 */
#include "platform/memory_prefs_store.hpp"

#include "base/utf8.hpp"

namespace vandrel::platform {

template <typename T>
static T read(const std::map<std::string, PrefValue, std::less<>>& values, std::string_view key) {
  // Nothing is converted: after setInt("a", 7), getInt gives 7 but getFloat gives 0 and getText an
  // empty text, just as for a missing key.
  auto it = values.find(key);
  if (it == values.end()) return T{};
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T{};
}

std::int32_t MemoryPrefsStore::getInt(std::string_view key) const {
  return read<std::int32_t>(values_, key);
}
float MemoryPrefsStore::getFloat(std::string_view key) const {
  return read<float>(values_, key);
}
std::string MemoryPrefsStore::getText(std::string_view key) const {
  return read<std::string>(values_, key);
}

// Keys and texts are kept as valid UTF-8, as the store on disk keeps them.
void MemoryPrefsStore::setInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(base::validUtf8(key), value);
}
void MemoryPrefsStore::setFloat(std::string_view key, float value) {
  values_.insert_or_assign(base::validUtf8(key), value);
}
void MemoryPrefsStore::setText(std::string_view key, std::string_view value) {
  values_.insert_or_assign(base::validUtf8(key), base::validUtf8(value));
}

void MemoryPrefsStore::write(std::string_view key, PrefValue value, Durability) {
  if (auto* text = std::get_if<std::string>(&value)) *text = base::validUtf8(*text);
  values_.insert_or_assign(base::validUtf8(key), std::move(value));
}

bool MemoryPrefsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryPrefsStore::deleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::deleteAll() {
  values_.clear();
}

std::vector<std::pair<std::string, PrefValue>> MemoryPrefsStore::entries() const {
  return {values_.begin(), values_.end()};
}

void MemoryPrefsStore::transaction(const std::function<void()>& writes) {
  // Memory cannot be torn by a killed process; an exception rolls back.
  auto saved = values_;
  try {
    writes();
  } catch (...) {
    // Brings back deleted keys as well as changed values. The exception goes on to the caller; in
    // a nested call, an outer writes() that catches it keeps its own earlier changes.
    values_ = std::move(saved);
    throw;
  }
}

}  // namespace vandrel::platform
