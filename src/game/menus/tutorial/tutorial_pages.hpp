#pragma once
// The first-play tutorial over the first map of the first season: its pages, one at a time, over a
// backdrop "TutorialBack" that stops the pitch (time scale 0, taps held off the kick area). The ball
// opens page 0 when an attempt at map 0 gets ready and turns a page at each tutorial volume; a
// page's own button either turns to the next page or lets play go on. Opening the fourth page
// finishes the tutorial ("Tutorial" 1), so it never comes back and the menu greets later starts.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/menus/openers/menu_openers.hpp"

namespace vandrel::game {

class TutorialPages : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  std::vector<ObjectRef> TutorialPanel;  // the pages, in order
  ObjectRef TutorialBack;                // the backdrop under the page shown
  engine::Handle<MenuOpeners> openers;   // the tutorial keeps off their cup panel
  int tutorialCounter = 0;               // the page shown or due

  void setTutorialCounter(int counter) { tutorialCounter = counter; }
  void TutorialPanelsOpen();
  void TutorialPanelContinueBtn();
  void TutorialCloseBtn();
  bool shown() const;

  // The page at which the tutorial counts as finished.
  static constexpr int kFinishingPage = 3;

 private:
  bool due() const;
  void hideCurrent();
};

}  // namespace vandrel::game
