#pragma once
// Text standing in the 3D world (the level numbers painted along the field), for the renderer to
// lay out at its object's transform.

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animated_properties.hpp"
#include "engine/core/component.hpp"

namespace vandrel::engine {

enum class TextAlign { Left, Centre, Right };

struct WorldTextSettings {
  std::string text{};
  glm::vec4 colour{1.0f};
  float height = 1.0f;  // world units from baseline to cap height
  TextAlign align = TextAlign::Centre;
  bool faceCamera = false;  // turned to the camera each frame, or lying in its object's x-y plane
};

class WorldText : public Component, public AnimatedProperties {
 public:
  WorldText() = default;
  explicit WorldText(WorldTextSettings settings) : settings_(std::move(settings)) {}

  const std::string& text() const { return settings_.text; }
  void setText(std::string text) { settings_.text = std::move(text); }
  const glm::vec4& colour() const { return settings_.colour; }
  void setColour(const glm::vec4& colour) { settings_.colour = colour; }
  float height() const { return settings_.height; }
  TextAlign align() const { return settings_.align; }
  bool faceCamera() const { return settings_.faceCamera; }
  bool visible() const { return isActiveAndEnabled() && !settings_.text.empty(); }

  bool setAnimatedColour(const glm::vec4& colour) override {
    setColour(colour);
    return true;
  }

 private:
  WorldTextSettings settings_;
};

}  // namespace vandrel::engine
