/*
 * Holds the fixed table of quality levels and the bounds check that keeps the current level a
 * valid index into it, which current() relies on because it indexes the table without a check.
 */
#include "engine/scene3d/graphics_quality.hpp"

#include "base/log.hpp"

namespace vandrel::engine {

const std::vector<QualityLevel>& GraphicsQuality::levels() {
  static const std::vector<QualityLevel> table = {
      {"Very Low", false, 0, 0.5f, 0.25f}, {"Low", false, 0, 0.75f, 0.5f},
      {"Medium", false, 2, 1.0f, 0.75f},   {"High", true, 2, 1.0f, 1.0f},
      {"Very High", true, 4, 1.0f, 1.0f},  {"Ultra", true, 4, 1.0f, 1.0f},
  };
  return table;
}

bool GraphicsQuality::setLevel(int level) {
  if (level < 0 || static_cast<std::size_t>(level) >= levels().size()) {
    base::logError("render", "no graphics quality level " + std::to_string(level));
    return false;
  }
  level_ = level;
  return true;
}

}  // namespace vandrel::engine
