/*
 * Handles the small panels and buttons around the main menu, each finding what it needs through
 * handles or by object name. The ball chooser and the quit panel return to the home page by
 * showing it before hiding themselves, while sub-panels close through the canvas. Kicks also pass
 * through the canvas when there is one.
 */
#include "game/menus/menu_companions.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
bool backDown(engine::World& world) {
  return world.input().backPressed();
}
void backToHome(engine::Object& panel, const engine::Handle<engine::Object>& home) {
  if (engine::Object* h = home.get()) h->setActive(true);
  panel.setActive(false);
}
}  // namespace

void UIBallsPanel::BackBtn() {
  backToHome(object(), MainMenuDefaultPanel);
}
void UIBallsPanel::onLateUpdate() {
  if (backDown(world())) BackBtn();
}

void UiBallBtnManager::onEnable() {
  if (engine::ui::TextLabel* t = UnlockLevelText.get()) t->text = std::to_string(UnlockLevel);
  // The unlock level itself counts as reached: with UnlockLevel 3, a best level of 3 opens the
  // button and 2 leaves it locked.
  bool unlocked = world().services().prefs->getInt("BestLevelBall") >= UnlockLevel;
  if (engine::Object* lock = LockElement.get()) lock->setActive(!unlocked);
  if (auto* button = object().get<engine::ui::Button>()) button->interactable = unlocked;
}

void UIExitPanel::ExitYesBtn() {
  world().requestQuit();
}
void UIExitPanel::ExitNoBtn() {
  backToHome(object(), MainMenuDefaultPanel);
}
void UIExitPanel::onLateUpdate() {
  if (backDown(world())) ExitNoBtn();
}

void giftPanel::onStart() {
  if (engine::Object* holder = world().find("gamemanager")) gm = holder->get<gamemanager>();
}
void giftPanel::set_info(const std::string& ball, const std::string& tricks) {
  if (engine::ui::TextLabel* b = ballNumber.get()) b->text = ball;
  if (engine::ui::TextLabel* t = tricksNumber.get()) t->text = tricks;
}

void championpanelclose::onLateUpdate() {
  // Reacts while the key is held, not just on the press as the other panels do.
  if (world().input().backHeld()) object().setActive(false);
}

void SubPanelClose::Close() {
  engine::Object* canvas = world().find("UICanvas");
  MainMenuHandler* menu = canvas ? canvas->get<MainMenuHandler>() : nullptr;
  // The canvas closes the panel through its stack; without a canvas the panel just hides itself.
  if (menu)
    menu->CloseSubPanel(object());
  else
    object().setActive(false);
}
void SubPanelClose::onLateUpdate() {
  if (backDown(world())) Close();
}

void MenuKickArea::pointerDown(glm::vec2 position) {
  engine::Object* canvas = world().find("UICanvas");
  MainMenuHandler* menu = canvas ? canvas->get<MainMenuHandler>() : nullptr;
  if (!menu) {
    KickArea::pointerDown(position);
    return;
  }
  // This path bypasses KickArea::pointerDown, so the interactable check and the click count are
  // done here.
  if (!interactable) return;
  countClick();
  menu->ShootTapBtn();
}

}  // namespace vandrel::game
