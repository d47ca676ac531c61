// An engine test sees the engine and what it links.

#include "base/log.hpp"
#include "engine/core/world.hpp"
