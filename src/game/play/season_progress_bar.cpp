#include "game/play/season_progress_bar.hpp"

#include <algorithm>

#include "engine/core/object.hpp"

namespace vandrel::game {

void SeasonProgressBar::setProgress(int mapNumber) {
  cancelInvokes();
  target_ = std::clamp(mapNumber, 0, kMapsPerSeason);
  light(0);
  for (int i = 1; i <= target_; ++i)
    invoke(kFirstMarkDelay + kMarkInterval * (i - 1), [this, i] { light(i); });
  invoke(kShownSeconds, [this] { object().setActive(false); });
}

void SeasonProgressBar::light(int count) {
  lit_ = count;
  fill.with([&](engine::ui::RectTransform& r) { r.sizeDelta.x = trackWidth * filled(); });
  // The marker stands on the map being played once the passed ones are lit; none after the last.
  bool done = lit_ == target_;
  marker.with([&](engine::Object& m) {
    m.setActive(done && target_ < kMapsPerSeason);
    if (auto* r = m.get<engine::ui::RectTransform>())
      r->anchoredPosition.x = -trackWidth * (static_cast<float>(target_) + 0.5f) / kMapsPerSeason;
  });
}

}  // namespace vandrel::game
