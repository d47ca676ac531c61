/*
 * Keeps one tab page and its highlight on by activating the item at the chosen index and hiding
 * the others; each enabling goes back to tab 0.
 */
#include "game/menus/profile/profile_tabs.hpp"

namespace vandrel::game {

namespace {
void showOnly(const std::vector<engine::Handle<engine::Object>>& items, int index) {
  // An index outside the list hides all the items.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (engine::Object* o = items[i].get()) o->setActive(static_cast<int>(i) == index);
}
}  // namespace

void UITotalProfilePanel::onEnable() {
  show(0);
}

void UITotalProfilePanel::SwitchPanel(int CurrentPanel) {
  showOnly(TabPanel, CurrentPanel);
}

void UITotalProfilePanel::SwitchTab(int CurrentTab) {
  showOnly(TabBt, CurrentTab);
}

}  // namespace vandrel::game
