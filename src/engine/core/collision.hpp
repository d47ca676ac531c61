#pragma once
// What a collision callback receives. Valid only during the callback.

#include <glm/glm.hpp>

namespace vandrel::engine {

class Object;

struct Collision {
  Object& other;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // points from the other object toward this one
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace vandrel::engine
