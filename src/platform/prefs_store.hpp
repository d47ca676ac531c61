#pragma once
// The preferences store: persistent key-value entries of one type each (32-bit integer, float or
// text). Reading a key that is absent, or that holds another type, gives 0, 0.0 or "".
//
// Every write names how soon it must be on storage. Progress (balls, levels, tags, claims,
// purchases) is on storage when its write returns. A counter that only grows (the play time) may
// lose its last seconds on a hard kill: its write waits for the next durable write, saveDeferred()
// (pause, focus loss), the store's close, or kDeferSeconds, whichever comes first. Every commit
// takes everything written so far, so storage always holds the whole state of one moment: a hard
// kill loses at most the deferred writes since the last commit, never a part of an event.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vandrel::platform {

using PrefValue = std::variant<std::int32_t, float, std::string>;

enum class Durability {
  Now,    // on storage when the write returns (inside a transaction: when the transaction ends)
  Later,  // may wait up to kDeferSeconds; a hard kill may lose it
};
// The longest a deferred write waits for storage.
inline constexpr std::int64_t kDeferSeconds = 30;

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual std::int32_t getInt(std::string_view key) const = 0;
  virtual float getFloat(std::string_view key) const = 0;
  virtual std::string getText(std::string_view key) const = 0;

  // Each of these writes is durable when it returns (outside a transaction).
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setText(std::string_view key, std::string_view value) = 0;
  // A write of either durability. Writing the value a key already holds changes nothing.
  virtual void write(std::string_view key, PrefValue value, Durability durability) = 0;
  // Puts the deferred writes on storage now: the game is paused or loses the focus.
  virtual void saveDeferred() = 0;

  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  // Every stored entry, sorted by key.
  virtual std::vector<std::pair<std::string, PrefValue>> entries() const = 0;

  // Runs the writes so that either all of them reach storage or none does (a value and its
  // integrity tag). Reads inside see the writes made so far. Nested calls join the outer one.
  virtual void transaction(const std::function<void()>& writes) = 0;
};

}  // namespace vandrel::platform
