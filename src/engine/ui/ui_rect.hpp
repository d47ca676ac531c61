#pragma once
// An axis-aligned rectangle, by its two corners.

#include <algorithm>

#include <glm/glm.hpp>

namespace vandrel::engine::ui {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  // Edges on the min side count as inside, edges on the max side do not, so two rectangles that
  // touch never both contain a point.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  UiRect intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
};

}  // namespace vandrel::engine::ui
