#pragma once
// The playing pieces and the dressing of a season map: opponents with their behaviour, moving
// obstacles, the striped pitch with its lines, the stands with their crowd and the level label.

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/level_data.hpp"
#include "scenes/season_look.hpp"

namespace vandrel::scenes {

// Template names the pieces use: the chasing and standing defender, the keeper, the figure in a
// glass box, the glass shards and a spectator.
inline constexpr const char* kDefenderTemplate = "Defender";
inline constexpr const char* kKeeperTemplate = "Keeper";
inline constexpr const char* kBoxFigureTemplate = "BoxFigure";
inline constexpr const char* kGlassTemplate = "GlassShards";
inline constexpr const char* kViewerTemplate = "Viewer";

// The length of one mown stripe of the pitch; the stripes alternate from the field's near end.
inline constexpr float kStripeLength = 4.0f;

// A child of parent named name, drawn as shape at a local position.
engine::Object& pieceMesh(engine::Object& parent, const char* name, engine::MeshShape shape, glm::vec3 at,
                          glm::vec3 size, glm::vec4 colour, bool shadows);

// Registers the templates above in the season's colours, and those of the hazards.
void registerMapTemplates(engine::World& world, const SeasonLook& look);

// One opponent of the map under root, with its component and scene values.
void buildOpponent(engine::World& world, engine::Object& root, const game::Opponent& opponent);
// One obstacle under root: its box (tag by kind) and, if it moves, its ObstacleManager.
void buildObstacle(engine::World& world, engine::Object& root, const game::Obstacle& obstacle,
                   const SeasonLook& look);
// The templates of the hazards below: the rock with its debris and sounds.
void registerHazardTemplates(engine::World& world);
// The hazards and small components of the map under root (map_hazards.cpp): shooters, rising
// blocks, rocks, geysers, presses, runners, brick walls, gates, force fields, teleporters,
// tumbleweed, block spawners, random sounds and looping blocks. In a pro map (`pro`) the rising
// blocks are the pro twins.
void buildHazards(engine::World& world, engine::Object& root, const game::MapData& map,
                  const SeasonLook& look, bool pro = false);
// Grass stripes, white lines, the stands with their crowd, and the level label at the start.
void dressMap(engine::Object& root, const game::MapData& map, const SeasonLook& look);

}  // namespace vandrel::scenes
