#pragma once
// The graphics quality levels the settings offer, from 0 (lightest) to 5, and the current one.
// The renderer reads the current level's settings; game code only picks the level.

#include <string>
#include <vector>

#include "engine/core/subsystem.hpp"

namespace vandrel::engine {

struct QualityLevel {
  std::string name;
  bool shadows = false;
  int antiAliasing = 0;         // samples: 0, 2 or 4
  float renderScale = 1.0f;     // fraction of the window's resolution rendered
  float particleBudget = 1.0f;  // fraction of each effect's particles drawn
};

class GraphicsQuality : public Subsystem {
 public:
  static constexpr int kDefaultLevel = 2;

  explicit GraphicsQuality(World& world) : Subsystem(world) {}

  static const std::vector<QualityLevel>& levels();
  int level() const { return level_; }
  // False (logged, level unchanged) for a level outside the table.
  bool setLevel(int level);
  const QualityLevel& current() const { return levels()[static_cast<std::size_t>(level_)]; }

 private:
  int level_ = kDefaultLevel;
};

}  // namespace vandrel::engine
