#pragma once
// A keyframe track: values over a state's time for one property of one object under the
// animator (found by its path of child names; empty for the animator's own object).

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vandrel::engine {

class Object;

enum class TrackProperty {
  Position,  // local position, xyz
  Rotation,  // local Euler angles in degrees, xyz
  Scale,     // local scale, xyz
  Colour,    // rgba, through AnimatedProperties
  Active,    // x >= 0.5 is active; steps, never blends
  Float,     // x, a named number through AnimatedProperties
};

struct Keyframe {
  float time = 0.0f;  // seconds into the state
  glm::vec4 value{0.0f};
};

struct KeyframeTrack {
  std::string path{};
  TrackProperty property = TrackProperty::Position;
  std::vector<Keyframe> keys{};  // in time order
  std::string floatName{};       // for TrackProperty::Float

  // The value at a time: linear between keys (stepped for Active), held before the first key and
  // after the last; zero without keys.
  glm::vec4 sample(float time) const;
  // Writes the value at a time onto the target under root; no effect when the target is missing.
  void apply(Object& root, float time) const;

  static KeyframeTrack position(std::string path, std::vector<std::pair<float, glm::vec3>> keys);
  static KeyframeTrack rotation(std::string path, std::vector<std::pair<float, glm::vec3>> keys);
  static KeyframeTrack scale(std::string path, std::vector<std::pair<float, glm::vec3>> keys);
  static KeyframeTrack colour(std::string path, std::vector<std::pair<float, glm::vec4>> keys);
  static KeyframeTrack active(std::string path, std::vector<std::pair<float, bool>> keys);
  static KeyframeTrack number(std::string path, std::string name, std::vector<std::pair<float, float>> keys);
};

}  // namespace vandrel::engine
