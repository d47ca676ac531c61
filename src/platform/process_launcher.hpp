#pragma once
// Starts the desktop helper programs (xdg-open, notify-send, a clipboard tool) with posix_spawn
// and an argument vector: no shell ever sees the arguments. Children are reaped without waiting.

#include <sys/types.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::platform {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Whether `program` is found on PATH.
  virtual bool available(std::string_view program) const = 0;
  // Whether a graphical session exists (DISPLAY or WAYLAND_DISPLAY is set).
  virtual bool hasDisplay() const = 0;
  // Starts argv[0] (looked up on PATH) with `input` on its standard input; false when it could
  // not be started.
  virtual bool launch(const std::vector<std::string>& argv, std::string_view input = {}) = 0;
  // Collects children that have ended; called once a frame.
  virtual void reap() {}
};

class PosixProcessLauncher final : public ProcessLauncher {
 public:
  ~PosixProcessLauncher() override;
  bool available(std::string_view program) const override;
  bool hasDisplay() const override;
  bool launch(const std::vector<std::string>& argv, std::string_view input) override;
  void reap() override;

 private:
  std::vector<pid_t> children_;
};

// The fake: records every launch; the test says which programs exist and whether a display does.
class RecordingProcessLauncher final : public ProcessLauncher {
 public:
  struct Launch {
    std::vector<std::string> argv;
    std::string input;
  };

  bool available(std::string_view program) const override {
    return programs_.count(std::string(program)) > 0;
  }
  bool hasDisplay() const override { return display_; }
  bool launch(const std::vector<std::string>& argv, std::string_view input) override {
    launches_.push_back({argv, std::string(input)});
    return launchSucceeds_;
  }

  void addProgram(std::string name) { programs_.insert(std::move(name)); }
  void setDisplay(bool display) { display_ = display; }
  void setLaunchSucceeds(bool ok) { launchSucceeds_ = ok; }
  const std::vector<Launch>& launches() const { return launches_; }

 private:
  std::set<std::string> programs_;
  bool display_ = false;
  bool launchSucceeds_ = true;
  std::vector<Launch> launches_;
};

}  // namespace vandrel::platform
