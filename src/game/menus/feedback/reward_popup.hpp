#pragma once
// The reward popup "RewardPopup": what the player just won, with its icon, until "RewardPopupOkBtn"
// (or Back). Rewards that arrive while one shows wait their turn: one popup at a time, never two
// stacked.

#include <deque>
#include <string>
#include <utility>

#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class RewardPopup : public Panel {
 public:
  engine::Handle<engine::ui::TextLabel> RewardPopupText;

  void show(std::string what) {
    waiting_.push_back(std::move(what));
    if (!isOpen()) next();
  }
  void RewardPopupOkBtn() {
    close();
    next();
  }
  void onBack() override { RewardPopupOkBtn(); }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  void next() {
    if (waiting_.empty()) return;
    if (auto* t = RewardPopupText.get()) t->text = std::move(waiting_.front());
    waiting_.pop_front();
    open();
  }
  std::deque<std::string> waiting_;
};

}  // namespace vandrel::game
