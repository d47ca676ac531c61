#pragma once
// A perspective camera. The main camera is the active one tagged "MainCamera" (else the first
// active camera); it is held by handle between lookups. It builds the view and projection the renderer uses
// and turns screen points (pixels, origin top left, as pointer events give them) into rays for picking.

#include <optional>

#include <glm/glm.hpp>

#include "engine/anim/animated_properties.hpp"
#include "engine/core/component.hpp"
#include "engine/util/ray.hpp"

namespace vandrel::engine {

class World;

struct CameraSettings {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  glm::vec4 clearColour{0.35f, 0.6f, 0.9f, 1.0f};
};

class Camera : public Component, public AnimatedProperties {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  Camera() = default;
  explicit Camera(CameraSettings settings) : settings_(settings) {}

  static Camera* main(const World& world);

  float fieldOfView() const { return settings_.fieldOfView; }
  void setFieldOfView(float degrees);
  float nearPlane() const { return settings_.nearPlane; }
  float farPlane() const { return settings_.farPlane; }
  const glm::vec4& clearColour() const { return settings_.clearColour; }
  void setClearColour(const glm::vec4& c) { settings_.clearColour = c; }

  // World to camera space: the camera looks along its object's forward (+z) axis.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  glm::mat4 viewProjection(const glm::vec2& screenSize) const;

  Ray screenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
  // Pixels (origin top left) and the distance in front of the camera; empty behind it.
  std::optional<glm::vec3> worldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;

  bool setAnimatedFloat(std::string_view name, float value) override;

 private:
  CameraSettings settings_;
};

// Image effects of a camera, on the camera's object. Switching one off removes the effect.
class BlurEffect : public Component, public AnimatedProperties {
 public:
  float blurSize() const { return blurSize_; }
  void setBlurSize(float size) { blurSize_ = size < 0.0f ? 0.0f : size; }
  bool active() const { return isActiveAndEnabled() && blurSize_ > 0.0f; }
  bool setAnimatedFloat(std::string_view name, float value) override;

 private:
  float blurSize_ = 0.0f;  // spread in pixels at the reference width of 720
};

class ColourCorrectionEffect : public Component, public AnimatedProperties {
 public:
  float saturation() const { return saturation_; }
  void setSaturation(float s) { saturation_ = s < 0.0f ? 0.0f : s; }
  bool active() const { return isActiveAndEnabled(); }
  bool setAnimatedFloat(std::string_view name, float value) override;

 private:
  float saturation_ = 1.0f;  // 0 grey, 1 unchanged
};

}  // namespace vandrel::engine
