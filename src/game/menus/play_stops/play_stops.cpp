#include "game/menus/play_stops/play_stops.hpp"

namespace vandrel::game {

namespace {
bool isShown(const engine::Handle<engine::Object>& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeInHierarchy();
}
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

void PlayStops::setZeroBalls(bool shown) {
  setShown(ZeroBallsPanel, shown);
}
bool PlayStops::zeroBallsShown() const {
  return isShown(ZeroBallsPanel);
}
void PlayStops::setSkip(bool shown) {
  setShown(SkipPanel, shown);
}
bool PlayStops::skipShown() const {
  return isShown(SkipPanel);
}
bool PlayStops::rewardBoxShown() const {
  return isShown(RewardBoxPanel);
}

}  // namespace vandrel::game
