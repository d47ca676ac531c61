#pragma once
// A ray in world space, and the ray from a camera through a point on the screen.

#include <glm/glm.hpp>

namespace vandrel::engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when the engine makes it; casts normalise
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

// The point is in pixels with the origin at the top left (as pointer events report it); view and
// projection are the camera's matrices.
Ray screenPointToRay(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screenPoint,
                     const glm::vec2& screenSize);

}  // namespace vandrel::engine
