#pragma once
// Reaches up into the game.

#include <vector>

#include "engine/core/world.hpp"
#include "game/play/kick_area.hpp"
