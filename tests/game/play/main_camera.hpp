#pragma once
// A main camera for play-scene tests.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace vandrel::test {

engine::Object& makeMainCamera(engine::World& world, const glm::vec3& position = {0, 5, -10});

}  // namespace vandrel::test
