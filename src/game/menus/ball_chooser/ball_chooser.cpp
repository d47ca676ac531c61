/*
 * Closes the ball chooser and, each time a skin button is enabled, sets its level text, lock
 * picture and tappability from the saved best level.
 */
#include "game/menus/ball_chooser/ball_chooser.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

void UIBallsPanel::BackBtn() {
  close();  // the menu's pages show MainMenuDefaultPanel once no page is left
}

void UiBallBtnManager::onEnable() {
  if (engine::ui::TextLabel* t = UnlockLevelText.get())
    t->text = base::persianDigits(std::to_string(UnlockLevel));
  // The level itself already unlocks: with UnlockLevel 15, a best of 14 stays locked and 15 opens.
  bool unlocked = Prefs(world()).get(keys::BestLevelBall) >= UnlockLevel;
  if (engine::Object* lock = LockElement.get()) lock->setActive(!unlocked);
  if (auto* button = object().get<engine::ui::Button>()) button->interactable = unlocked;
}

}  // namespace vandrel::game
