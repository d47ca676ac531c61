// An engine test may not reach the game: the engine tests link only the engine.

#include "engine/core/world.hpp"
#include "scenes/build_list.hpp"
