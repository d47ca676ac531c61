#pragma once
// The profile panel's tab frame: one highlight per tab button and one page per tab.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game {

class UITotalProfilePanel : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> TabBt, TabPanel;

  void onEnable() override;
  void SwitchPanel(int CurrentPanel);
  void SwitchTab(int CurrentTab);
  void show(int tab) {
    SwitchPanel(tab);
    SwitchTab(tab);
  }
};

}  // namespace vandrel::game
