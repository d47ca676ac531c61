#pragma once
// A trail behind a moving object (the ball during an attempt): the positions it passed through in
// the last few seconds of game time, for the renderer to draw as a ribbon narrowing to its end.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace vandrel::engine {

struct TrailSettings {
  float time = 0.5f;  // seconds a point stays
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  glm::vec4 colour{1.0f};
  float minVertexDistance = 0.1f;  // the object must move this far for a new point
};

class Trail : public Component {
 public:
  struct Point {
    glm::vec3 position{0.0f};
    double born = 0.0;  // game time
  };

  Trail() = default;
  explicit Trail(TrailSettings settings) : settings_(settings) {}

  TrailSettings& settings() { return settings_; }
  const TrailSettings& settings() const { return settings_; }
  // Oldest first; the last point is the latest position of the object.
  const std::vector<Point>& points() const { return points_; }
  // Width at a point by its age: startWidth when new, endWidth when about to go.
  float widthAt(const Point& point) const;
  void clear() { points_.clear(); }
  bool emitting() const { return emitting_; }
  void setEmitting(bool on) { emitting_ = on; }

  void onEnable() override;
  void onLateUpdate() override;

 private:
  TrailSettings settings_;
  std::vector<Point> points_;
  bool emitting_ = true;
};

}  // namespace vandrel::engine
