#pragma once
// The world's sound clips by name: clips added whole (recorded or made elsewhere) and recipes
// that make a clip on first use, after which the clip is kept. The game fills it with its own.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.hpp"

namespace vandrel::engine {

class ClipLibrary {
 public:
  static constexpr int kSampleRate = 44100;
  using Recipe = std::function<ClipRef()>;

  // The named clip, or an empty ref (with a log line) for a name the library does not know.
  ClipRef get(std::string_view name);
  // Adds or replaces a clip under its name (a recorded or test clip).
  void add(ClipRef clip);
  // A clip made on first use; a name the library already knows keeps what it has, so filling
  // the library again for every scene makes nothing twice.
  void addRecipe(std::string name, Recipe recipe);
  bool knows(std::string_view name) const;

 private:
  std::map<std::string, ClipRef, std::less<>> clips_;
  std::map<std::string, Recipe, std::less<>> recipes_;
};

}  // namespace vandrel::engine
