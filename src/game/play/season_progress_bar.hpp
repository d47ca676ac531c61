#pragma once
// The season progress popup after a goal: a track of the season's ten maps whose fill lights one
// map at a time up to the maps already passed, a marker on the map now being played, and then the
// popup goes by itself. The fill grows from the right, the way a Persian line reads.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/play/play_links.hpp"

namespace vandrel::game {

class SeasonProgressBar : public engine::Component, public ProgressBarLink {
 public:
  static constexpr int kMapsPerSeason = 10;
  static constexpr double kFirstMarkDelay = 0.5;  // game seconds before the first map lights
  static constexpr double kMarkInterval = 0.1;
  static constexpr double kShownSeconds = 3.7;  // then the popup hides itself

  // Filled by the builder: the fill and the marker are children of the track.
  engine::Handle<engine::ui::RectTransform> fill;
  engine::Handle<engine::Object> marker;
  float trackWidth = 0.0f;  // canvas units

  // The maps already passed in the season (0 to 10).
  void setProgress(int mapNumber) override;

  int target() const { return target_; }
  int lit() const { return lit_; }
  // The share of the track the fill covers now.
  float filled() const { return static_cast<float>(lit_) / kMapsPerSeason; }

 private:
  void light(int count);

  int target_ = 0;
  int lit_ = 0;
};

}  // namespace vandrel::game
