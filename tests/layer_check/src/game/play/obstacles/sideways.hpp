#pragma once
// Reaches sideways into the dressing.

#include "game/play/common/camera_shake.hpp"
#include "game/play/dressing/stadium.hpp"
