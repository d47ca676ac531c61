#pragma once
// One logger for the whole game. Lines go to every registered sink (stderr by default), after
// redactSecrets() has taken tokens and Authorization values out of them.

#include <functional>
#include <string>
#include <string_view>

namespace vandrel::base {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view levelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel level, std::string_view area, std::string_view message)>;

  static void write(LogLevel level, std::string_view area, std::string_view message);
  static void setMinLevel(LogLevel level);
  static LogLevel minLevel();
  // Returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // The default sink prints to stderr; tests and the headless runner may silence it.
  static void setStderrEnabled(bool enabled);
};

inline void logDebug(std::string_view area, std::string_view message) {
  Log::write(LogLevel::Debug, area, message);
}
inline void logInfo(std::string_view area, std::string_view message) {
  Log::write(LogLevel::Info, area, message);
}
inline void logWarning(std::string_view area, std::string_view message) {
  Log::write(LogLevel::Warning, area, message);
}
inline void logError(std::string_view area, std::string_view message) {
  Log::write(LogLevel::Error, area, message);
}

// Formats "[level] area: message" as the sinks that keep text use it.
std::string formatLogLine(LogLevel level, std::string_view area, std::string_view message);

}  // namespace vandrel::base
