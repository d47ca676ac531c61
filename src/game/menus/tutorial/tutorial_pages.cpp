#include "game/menus/tutorial/tutorial_pages.hpp"

#include <cstddef>

namespace vandrel::game {

void TutorialPages::TutorialPanelsOpen() {
  object().setActive(true);
  for (std::size_t i = 0; i < TutorialPanel.size(); ++i)
    if (engine::Object* page = TutorialPanel[i].get())
      page->setActive(static_cast<int>(i) == tutorialCounter);
}

void TutorialPages::TutorialPanelContinueBtn() {
  if (tutorialCounter >= static_cast<int>(TutorialPanel.size())) return;  // the tutorial is done
  if (engine::Object* page = TutorialPanel[static_cast<std::size_t>(tutorialCounter)].get())
    page->setActive(false);
  ++tutorialCounter;
  if (tutorialCounter >= static_cast<int>(TutorialPanel.size())) object().setActive(false);
}

}  // namespace vandrel::game
