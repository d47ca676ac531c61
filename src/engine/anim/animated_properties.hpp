#pragma once
// What an animation track can drive besides the transform and the active flag: a component that
// has a colour (a mesh's material, a UI picture) or named numbers (a camera effect's strength)
// implements this next to Component, and tracks find it on their target object.

#include <string_view>

#include <glm/glm.hpp>

namespace vandrel::engine {

class AnimatedProperties {
 public:
  virtual ~AnimatedProperties() = default;
  // False when this component has no colour to set.
  virtual bool setAnimatedColour(const glm::vec4& /*colour*/) { return false; }
  // False when this component has no number of that name.
  virtual bool setAnimatedFloat(std::string_view /*name*/, float /*value*/) { return false; }
};

}  // namespace vandrel::engine
