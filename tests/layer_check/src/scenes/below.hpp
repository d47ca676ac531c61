#pragma once
// Scenes use every layer below them.

#include "engine/core/world.hpp"
#include "game/play/kick_area.hpp"
#include "platform/log.hpp"
