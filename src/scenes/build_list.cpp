#include "scenes/build_list.hpp"

#include "engine/core/world.hpp"

namespace vandrel::scenes {

void registerBuildList(engine::SceneList& list) {
  // The start-up scene holds only its root until the start-up sequence is built.
  list.add("Startup", [](engine::World& world) { world.create("Startup"); });
}

}  // namespace vandrel::scenes
