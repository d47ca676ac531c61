#pragma once
// The dressing may use the obstacles.

#include "engine/core/world.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_objects.hpp"
