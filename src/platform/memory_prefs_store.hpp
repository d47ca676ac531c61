#pragma once
// A preferences store held in memory: the fake for tests.

#include <map>

#include "platform/prefs_store.hpp"

namespace vandrel::platform {

class MemoryPrefsStore final : public PrefsStore {
 public:
  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  std::string getText(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setText(std::string_view key, std::string_view value) override;
  // Memory holds every write at once: nothing is ever deferred.
  void write(std::string_view key, PrefValue value, Durability durability) override;
  void saveDeferred() override {}
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> entries() const override;
  void transaction(const std::function<void()>& writes) override;

 private:
  // std::less<> lets find() compare a string_view directly, without building a string. A key has
  // one value of one type at a time.
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace vandrel::platform
