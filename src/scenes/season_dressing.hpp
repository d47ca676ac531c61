#pragma once
// The season-wide dressing: the season's colours and the level labels (StadiumVisualHandler), the
// sky and sun, the map lights (SpotLightManager, LevelLightHandler) and, in the last season, the
// cup behind the final goal (StadiumFinalHandler).

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/play/level_data.hpp"
#include "scenes/season_look.hpp"

namespace vandrel::scenes {

// `maps` are the built map roots, in order; call after the camera and sun exist.
void dressSeason(engine::World& world, const game::SeasonData& data, const std::vector<engine::Object*>& maps,
                 const SeasonLook& look);

}  // namespace vandrel::scenes
