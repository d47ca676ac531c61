#pragma once
// Scenes use every layer below them.

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/play/kick_area.hpp"
