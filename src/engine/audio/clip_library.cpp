/*
 * A lookup tries finished clips first, then runs the recipe of that name and keeps its result. A
 * recipe that yields nothing is logged and run again on the next request.
 */
#include "engine/audio/clip_library.hpp"

#include "base/log.hpp"

namespace vandrel::engine {

ClipRef ClipLibrary::get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto recipe = recipes_.find(name);
  ClipRef made = recipe != recipes_.end() ? recipe->second() : nullptr;
  if (!made) {
    base::logError("audio", "no sound clip named " + std::string(name));
    return nullptr;
  }
  clips_.emplace(std::string(name), made);
  return made;
}

void ClipLibrary::add(ClipRef clip) {
  if (!clip) return;
  clips_.insert_or_assign(clip->name, std::move(clip));
}

void ClipLibrary::addRecipe(std::string name, Recipe recipe) {
  // An empty function is dropped here, since calling it in get would throw.
  if (!recipe || knows(name)) return;
  recipes_.emplace(std::move(name), std::move(recipe));
}

bool ClipLibrary::knows(std::string_view name) const {
  return clips_.find(name) != clips_.end() || recipes_.find(name) != recipes_.end();
}

}  // namespace vandrel::engine
