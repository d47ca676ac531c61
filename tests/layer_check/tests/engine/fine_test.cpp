// An engine test sees the engine and what it links.

#include "engine/core/world.hpp"
#include "platform/log.hpp"
