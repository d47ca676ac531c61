#pragma once
// The build list: every scene the game can load, by index and by name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::engine {

class World;

struct SceneEntry {
  std::string name;
  std::function<void(World&)> build;  // creates the scene's objects
};

class SceneList {
 public:
  int add(std::string name, std::function<void(World&)> build) {
    entries_.push_back(SceneEntry{std::move(name), std::move(build)});
    return static_cast<int>(entries_.size()) - 1;
  }
  int count() const { return static_cast<int>(entries_.size()); }
  // -1 when no scene has that name.
  int indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
  }
  const SceneEntry* at(int index) const {
    return index >= 0 && index < count() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
  }

 private:
  std::vector<SceneEntry> entries_;
};

}  // namespace vandrel::engine
