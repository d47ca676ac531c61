#pragma once
// The confirmation card "ConfirmCard": one question before a step that cannot be taken back
// (starting the season again). Yes closes the card and takes the step; no and the Back key only
// close it. One card serves the whole canvas; a second question replaces the first.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class ConfirmCard : public Panel {
 public:
  engine::Handle<engine::ui::TextLabel> ConfirmCardTitle, ConfirmQuestion;

  void ask(const std::string& title, const std::string& question, std::function<void()> onYes) {
    if (auto* t = ConfirmCardTitle.get()) t->text = title;
    if (auto* q = ConfirmQuestion.get()) q->text = question;
    yes_ = std::move(onYes);
    open();
  }
  void ConfirmYesBtn() {
    auto step = std::exchange(yes_, nullptr);
    close();
    if (step) step();
  }
  void ConfirmNoBtn() {
    yes_ = nullptr;
    close();
  }
  void onBack() override { ConfirmNoBtn(); }

 private:
  std::function<void()> yes_;
};

}  // namespace vandrel::game
