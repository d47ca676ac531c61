#pragma once
// Triangle lists of the low-poly primitives at unit size, one normal per face so every shape
// reads as flat-shaded facets. The renderer scales them by the mesh renderer's size.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene3d/mesh_renderer.hpp"

namespace vandrel::engine::render {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// Unit sizes: box, sphere, cylinder and capsule span -0.5..0.5 on every axis; the plane lies on
// y = 0 over -0.5..0.5 in x and z facing up; the quad stands in x-y facing -z.
std::vector<MeshVertex> primitiveMesh(MeshShape shape);

// The scale that takes the unit mesh to the renderer's size.
glm::vec3 meshScale(MeshShape shape, const glm::vec3& size);

}  // namespace vandrel::engine::render
