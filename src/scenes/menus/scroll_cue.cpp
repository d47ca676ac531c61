/*
 * Makes the strip and its label, turns the strip off and hands the list a pointer to it, so
 * showing it is left to the list. Names start with the view's, as in "BestListViewMoreCue", which
 * keeps two cues apart.
 */
#include "scenes/menus/scroll_cue.hpp"

#include "engine/ui/image.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

void addScrollCue(engine::Object& view, engine::ui::ScrollList& list) {
  engine::Object& strip = ui_kit::box(view, view.name() + "MoreCue", {0.5f, 0.0f}, {260.0f, 44.0f},
                                      {0.0f, 6.0f}, ui_kit::colours::kPanel);
  auto* image = strip.get<engine::ui::Image>();
  image->cornerRadius = 22.0f;
  image->raycastTarget = false;  // a drag on it still scrolls the list
  ui_kit::label(strip, view.name() + "MoreCueText", "بقیه پایین‌تر؛ بکش", 24.0f,
                {0.5f, 0.5f}, {250.0f, 44.0f}, {0.0f, 0.0f}, ui_kit::colours::kGold);
  strip.setActive(false);
  list.moreCue = &strip;
}

}  // namespace vandrel::scenes
