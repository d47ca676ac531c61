#pragma once
// The season bar on the out-of-balls panels: one mark per map of the season, lit for the maps
// passed, and a marker on the map being played. With `menu` the bar shows at once; without it
// the marks light one by one (from 0.5 s, one per 0.1 s) and the bar's object hides itself 3.7 s
// after it showed.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game {

class ProgressBarHandler : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  static constexpr double kFirstMarkDelay = 0.5;
  static constexpr double kMarkInterval = 0.1;
  static constexpr double kShownSeconds = 3.7;

  int CurrentMapNumber = 0;
  std::vector<ObjectRef> Done;  // ten marks
  ObjectRef CurrentIcon;
  bool menu = true;
  int i = 1;

  void onEnable() override;
  void MenuProgressBar();
  void TurnOnDone();
  void Delay();
  void TurnOff();

 private:
  void hideAll();
  void iconOn(int mark);
};

}  // namespace vandrel::game
