/*
 * Derives a mesh's half extents from its shape and size, and lets animations set its colour.
 */
#include "engine/scene3d/mesh_renderer.hpp"

namespace vandrel::engine {

glm::vec3 MeshRenderer::halfExtents() const {
  const glm::vec3& s = settings_.size;
  switch (settings_.shape) {
    case MeshShape::Box:
      return s * 0.5f;
    case MeshShape::Sphere:
      // Only x counts: a size of 2 gives 1 on every axis.
      return glm::vec3(s.x * 0.5f);
    case MeshShape::Cylinder:
    case MeshShape::Capsule:
      return glm::vec3(s.x * 0.5f, s.y * 0.5f, s.x * 0.5f);
    case MeshShape::Plane:
      return glm::vec3(s.x * 0.5f, 0.0f, s.z * 0.5f);
    case MeshShape::Quad:
      return glm::vec3(s.x * 0.5f, s.y * 0.5f, 0.0f);
  }
  // Reached only by a value outside the enumerators, which is then measured as a box.
  return s * 0.5f;
}

bool MeshRenderer::setAnimatedColour(const glm::vec4& colour) {
  settings_.colour = colour;
  return true;
}

}  // namespace vandrel::engine
