/*
 * Shows, hides and reports on the panels that stop play, and works out two values for them: the
 * ball amounts of a season and the cool-down text. The setters and queries go through handles, so
 * a panel that is gone is skipped by a setter and reads as not shown.
 */
#include "game/menus/play_stops/play_stops.hpp"

#include <array>

namespace vandrel::game {

namespace {
// Counts the parents too: a panel that is switched on under a hidden parent is not shown.
bool isShown(const engine::Handle<engine::Object>& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeInHierarchy();
}
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

SeasonBand seasonBand(int season) {
  struct Row {
    int upTo;
    SeasonBand band;
  };
  // `upTo` is inclusive and the first match wins, so the rows must stay in ascending order. Season
  // 10 gives 12 and 5, season 11 gives 15 and 6, and season 100 alone gives 50 and 10; from 101 on
  // the fallback returns 27 and 10.
  static constexpr std::array<Row, 7> kBands{{{10, {12, 5}},
                                              {15, {15, 6}},
                                              {25, {17, 7}},
                                              {45, {20, 8}},
                                              {65, {23, 9}},
                                              {99, {27, 10}},
                                              {100, {50, 10}}}};
  for (const Row& r : kBands)
    if (season <= r.upTo) return r.band;
  return {27, 10};
}

std::optional<std::string> coolDownClock(base::TimeSpan left) {
  // Read part by part, "hours <= 0, minutes part <= 0, seconds part < 0" would keep a negative
  // clock up for a second at every whole minute past the end; the end has passed once less than
  // nothing is left.
  if (left.totalSeconds() < 0) return std::nullopt;
  // Exactly nothing left still gives a clock, "0:0:0"; 425 seconds give "0:7:5".
  return std::to_string(left.hoursPart()) + ":" + std::to_string(left.minutesPart()) + ":" +
         std::to_string(left.secondsPart());
}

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
// The two offer groups are always switched together, so one replaces the other.
void PlayStops::showStartAgainOffers(bool startAgain) {
  setShown(StartAgainOffers, startAgain);
  setShown(ZeroBallOffers, !startAgain);
}
void PlayStops::setVideoEnabled(bool enabled) {
  ZeroBallVideoBtn.with([&](engine::ui::Button& b) { b.interactable = enabled; });
}
bool PlayStops::videoEnabled() const {
  engine::ui::Button* b = ZeroBallVideoBtn.get();
  return b && b->interactable;
}

}  // namespace vandrel::game
