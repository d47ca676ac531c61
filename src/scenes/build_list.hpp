#pragma once
// The game's build list: every scene, in build-index order.

#include "engine/core/scene_list.hpp"

namespace vandrel::scenes {

inline constexpr int kSeasonCount = 8;
// Scenes after the seasons: bonus, two record scenes, the pro hub and its four maps, voice, credits.
inline constexpr int kScenesAfterSeasons = 10;

// Fills the list with every scene of the game. Build index 0 is the start-up scene.
void registerBuildList(engine::SceneList& list);

}  // namespace vandrel::scenes
