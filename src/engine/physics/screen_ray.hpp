#pragma once
// Rays through screen points, for tapping objects in the scene.

#include <glm/glm.hpp>

#include "engine/physics/physics_types.hpp"

namespace vandrel::engine {

// The ray from a camera through a point on the screen. The point is in pixels with the origin at
// the top left (as pointer events report it); view and projection are the camera's matrices.
Ray screenPointToRay(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screenPoint,
                     const glm::vec2& screenSize);

}  // namespace vandrel::engine
