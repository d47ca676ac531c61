#pragma once
// A low-poly primitive for the renderer to draw at its object's transform: its shape and size,
// its own material colour and an optional picture. Switching the renderer off hides the mesh while
// the object (its colliders and behaviours) stays active.

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animated_properties.hpp"
#include "engine/core/component.hpp"

namespace vandrel::engine {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Quad };

struct MeshSettings {
  MeshShape shape = MeshShape::Box;
  // Box: edge lengths; Sphere: diameter in x; Cylinder and Capsule: diameter in x, height in y;
  // Plane: x by z on the ground; Quad: x by y, facing -z.
  glm::vec3 size{1.0f};
  glm::vec4 colour{1.0f};
  std::string picture{};  // name of a picture drawn over the colour; empty for none
  bool castShadows = true;
};

class MeshRenderer : public Component, public AnimatedProperties {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshSettings settings) : settings_(std::move(settings)) {}

  MeshShape shape() const { return settings_.shape; }
  const glm::vec3& size() const { return settings_.size; }
  void setSize(const glm::vec3& size) { settings_.size = size; }

  // This object's own material colour: changing it never changes another mesh.
  const glm::vec4& materialColour() const { return settings_.colour; }
  void setMaterialColour(const glm::vec4& colour) { settings_.colour = colour; }
  const std::string& picture() const { return settings_.picture; }
  void setPicture(std::string picture) { settings_.picture = std::move(picture); }
  bool castShadows() const { return settings_.castShadows; }

  // Drawn this frame: renderer on and object active.
  bool visible() const { return isActiveAndEnabled(); }
  // Half the extent of the shape along each local axis, before the transform's scale.
  glm::vec3 halfExtents() const;

  bool setAnimatedColour(const glm::vec4& colour) override;

 private:
  MeshSettings settings_;
};

}  // namespace vandrel::engine
