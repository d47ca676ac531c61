/*
 * Lights one mark per passed map and puts the marker on the next, either at once or through a
 * chain of timed calls. In the chain TurnOnDone() and Delay() call each other, with `i` as the
 * next mark to light, counted from 1. Each enabling drops the old timers and starts over.
 */
#include "game/menus/play_stops/progress_bar_handler.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

void ProgressBarHandler::hideAll() {
  setShown(CurrentIcon, false);
  for (auto& mark : Done) setShown(mark, false);
}

void ProgressBarHandler::iconOn(int mark) {
  if (mark < 0 || mark >= static_cast<int>(Done.size())) return;
  engine::Object* icon = CurrentIcon.get();
  engine::Object* at = Done[static_cast<std::size_t>(mark)].get();
  if (!icon) return;
  if (at) {
    auto* from = at->get<engine::ui::RectTransform>();
    auto* to = icon->get<engine::ui::RectTransform>();
    if (from && to) {
      // The anchors go along with the position, because an anchored position is measured from
      // them.
      to->anchorMin = from->anchorMin;
      to->anchorMax = from->anchorMax;
      to->anchoredPosition = from->anchoredPosition;
    }
  }
  icon->setActive(true);
}

void ProgressBarHandler::onEnable() {
  // A timer left from an earlier showing would light marks in this one or hide it too soon.
  cancelInvokes();
  if (menu)
    MenuProgressBar();
  else {
    hideAll();
    i = 1;
    if (CurrentMapNumber == 0)
      iconOn(0);
    else
      invoke(kFirstMarkDelay, [this] { TurnOnDone(); });
    invoke(kShownSeconds, [this] { TurnOff(); });
  }
}

void ProgressBarHandler::MenuProgressBar() {
  hideAll();
  i = 1;
  int n = std::clamp(CurrentMapNumber, 0, static_cast<int>(Done.size()));
  if (n == 0) return iconOn(0);
  for (int m = 0; m < n; ++m) setShown(Done[static_cast<std::size_t>(m)], true);
  // With 3 maps passed, marks 0 to 2 are lit and the icon sits on mark 3; with 10 no mark is left
  // for it.
  if (n < 10) iconOn(n);
}

void ProgressBarHandler::TurnOnDone() {
  int n = std::clamp(CurrentMapNumber, 0, static_cast<int>(Done.size()));
  // For map number 2, marks 0 and 1 light at 0.5 s and 0.6 s, and the call at 0.7 s puts the icon
  // on mark 2.
  if (i <= n) {
    setShown(Done[static_cast<std::size_t>(i - 1)], true);
    ++i;
    invoke(kMarkInterval, [this] { Delay(); });
    return;
  }
  if (n > 9)
    setShown(CurrentIcon, false);
  else
    iconOn(n);
}

void ProgressBarHandler::Delay() {
  TurnOnDone();
}

void ProgressBarHandler::TurnOff() {
  object().setActive(false);
}

}  // namespace vandrel::game
