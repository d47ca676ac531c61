#pragma once
// The build's settings: every host, link, identifier and configured scene value, from one JSON
// file (assets/settings.json unless --settings names another), each key overridable on its own by
// an environment variable: VANDREL_SETTING_ + the key in upper case with "." as "_"
// (server.base_url -> VANDREL_SETTING_SERVER_BASE_URL). Every key of the table in settings.cpp
// must be present and well formed, or loading fails with a message naming the key.
// Secret keys (API keys) may be empty in the file; their values never reach the log.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vandrel::base {

// Looks up one environment variable; std::getenv unless a test supplies its own.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvLookup processEnvironment();

class Settings {
 public:
  static Result<Settings> load(const std::filesystem::path& file, const EnvLookup& env);
  // Parses settings text (as if read from `origin`); the loader and tests share it.
  static Result<Settings> parse(std::string_view text, const std::string& origin, const EnvLookup& env);
  // Well-formed placeholder values for every key: what unit tests start from.
  static Settings placeholders();

  const std::string& text(std::string_view key) const;
  std::int64_t integer(std::string_view key) const;
  double number(std::string_view key) const;
  bool flag(std::string_view key) const;
  std::vector<std::string> list(std::string_view key) const;

  // Replaces one value, checked like a value from the file; the error names the key.
  Result<void> set(std::string_view key, const std::string& value);

  // The folder of the settings file: relative paths in settings are read from there.
  const std::filesystem::path& folder() const { return folder_; }
  // Keys overridden from the environment, for the start-up log line (names only).
  const std::vector<std::string>& overriddenKeys() const { return overridden_; }

  static std::string environmentName(std::string_view key);

 private:
  const nlohmann::json& value(std::string_view key) const;
  std::map<std::string, nlohmann::json, std::less<>> values_;
  std::filesystem::path folder_;
  std::vector<std::string> overridden_;
};

}  // namespace vandrel::base
