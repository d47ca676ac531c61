#pragma once
// The tutorial "TutorialBack": its pages over the pitch (taps pass through to the kick area), one
// at a time; the ball turns a page at each tutorial volume, the continue button too, and the last
// page closes the tutorial.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game {

class TutorialPages : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> TutorialPanel;
  int tutorialCounter = 0;

  void setTutorialCounter(int counter) { tutorialCounter = counter; }
  void TutorialPanelsOpen();
  void TutorialPanelContinueBtn();
  bool shown() const { return object().activeInHierarchy(); }
};

}  // namespace vandrel::game
