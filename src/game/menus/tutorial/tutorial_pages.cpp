/*
 * Shows the tutorial pages one at a time, with tutorialCounter as the shared position.
 * TutorialPanelsOpen stops time and shows the backdrop and the page at the counter; the continue
 * button steps to the next page, and the close button restores the time scale and keeps the
 * counter.
 */
#include "game/menus/tutorial/tutorial_pages.hpp"

#include <cstddef>
#include <string>

#include "engine/core/world.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

namespace {
bool isShown(const engine::Handle<engine::Object>& o) {
  const engine::Object* p = o.get();
  return p && p->activeInHierarchy();
}
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* p = o.get()) p->setActive(on);
}
}  // namespace

// Only a new player on the first season's scene, at level 1 or 2, outside the cup panel.
bool TutorialPages::due() const {
  Prefs prefs(world());
  const std::string scene = world().activeSceneName();
  const MenuOpeners* panels = openers.get();
  return !(panels && isShown(panels->CupPanel)) && prefs.get(keys::Tutorial) == 0 && scene != "Bonus" &&
         scene == "1" && prefs.get(keys::BestLevel) <= 1;
}

bool TutorialPages::shown() const {
  return isShown(TutorialBack);
}

void TutorialPages::hideCurrent() {
  // setTutorialCounter takes any number, so the range is checked before indexing.
  if (tutorialCounter >= 0 && tutorialCounter < static_cast<int>(TutorialPanel.size()))
    setShown(TutorialPanel[static_cast<std::size_t>(tutorialCounter)], false);
  setShown(TutorialBack, false);
}

void TutorialPages::TutorialPanelsOpen() {
  if (!due()) return;
  world().setTimeScale(0.0);
  setShown(TutorialBack, true);
  // From here on due() is false, so later calls open no page.
  if (tutorialCounter >= kFinishingPage) Prefs(world()).set(keys::Tutorial, 1);
  if (tutorialCounter >= 0 && tutorialCounter < static_cast<int>(TutorialPanel.size()))
    setShown(TutorialPanel[static_cast<std::size_t>(tutorialCounter)], true);
}

void TutorialPages::TutorialPanelContinueBtn() {
  // The page is found through the counter, so it must be hidden before the counter moves on.
  hideCurrent();
  ++tutorialCounter;
  TutorialPanelsOpen();
}

void TutorialPages::TutorialCloseBtn() {
  world().setTimeScale(1.0);
  hideCurrent();
}

}  // namespace vandrel::game
