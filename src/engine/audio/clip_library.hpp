#pragma once
// The game's sounds, synthesised in code so that no sound file ships: "tap", "kick", "whistle",
// "goal_cheer", "crowd", "glass", "crash" and "coin". Each clip is made on first use and kept.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.hpp"

namespace vandrel::engine {

class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;

  // The named clip, or an empty ref (with a log line) for a name the library does not know.
  ClipRef get(std::string_view name);
  // Adds or replaces a clip under its name (a recorded or test clip).
  void add(ClipRef clip);
  static const std::vector<std::string>& builtInNames();

 private:
  std::map<std::string, ClipRef, std::less<>> clips_;
};

// Makes one of the built-in clips; an empty ref for an unknown name.
ClipRef synthesiseClip(std::string_view name);

}  // namespace vandrel::engine
