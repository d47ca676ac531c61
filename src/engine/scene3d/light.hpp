#pragma once
// A light for the renderer. Its colour and intensity change at run time (per-map spot colours,
// lights that come on as the ball nears); switching the component off puts the light out.

#include <glm/glm.hpp>

#include "engine/anim/animated_properties.hpp"
#include "engine/core/component.hpp"

namespace vandrel::engine {

enum class LightType { Directional, Point, Spot };

struct LightSettings {
  LightType type = LightType::Point;
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // full cone angle in degrees, spot lights
};

class Light : public Component, public AnimatedProperties {
 public:
  Light() = default;
  explicit Light(LightSettings settings) : settings_(settings) {}

  LightType type() const { return settings_.type; }
  const glm::vec3& colour() const { return settings_.colour; }
  void setColour(const glm::vec3& colour) { settings_.colour = colour; }
  float intensity() const { return settings_.intensity; }
  void setIntensity(float intensity) { settings_.intensity = intensity < 0.0f ? 0.0f : intensity; }
  float range() const { return settings_.range; }
  float spotAngle() const { return settings_.spotAngle; }
  // Lit this frame: on, on an active object, with some intensity.
  bool shining() const { return isActiveAndEnabled() && settings_.intensity > 0.0f; }

  bool setAnimatedColour(const glm::vec4& colour) override {
    setColour(glm::vec3(colour));
    return true;
  }
  bool setAnimatedFloat(std::string_view name, float value) override {
    if (name != "intensity") return false;
    setIntensity(value);
    return true;
  }

 private:
  LightSettings settings_;
};

}  // namespace vandrel::engine
