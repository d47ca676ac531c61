/*
 * Keeps past positions stamped with game time: each late update drops those older than the set
 * time, then adds the current one if it is far enough from the last.
 */
#include "engine/scene3d/trail.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace vandrel::engine {

float Trail::widthAt(const Point& point) const {
  if (settings_.time <= 0.0f) return settings_.endWidth;
  float f = static_cast<float>((world().time().time - point.born) / settings_.time);
  return glm::mix(settings_.startWidth, settings_.endWidth, std::clamp(f, 0.0f, 1.0f));
}

void Trail::onEnable() {
  points_.clear();
}

void Trail::onLateUpdate() {
  double now = world().time().time;
  std::erase_if(points_, [&](const Point& p) { return now - p.born > settings_.time; });
  // Expiry has already run, so a trail switched off still shrinks away.
  if (!emitting_) return;
  glm::vec3 here = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, here) >= settings_.minVertexDistance) {
    points_.push_back({here, now});
  }
}

}  // namespace vandrel::engine
