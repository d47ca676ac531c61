#pragma once
// The main menu's home page "MainMenuDefault" (the greeting menu's first page): the player's card,
// the play button, the feature buttons, the competitions row, the medal strip, the chest button
// with its ball count and the gift-code entry. Its buttons call the canvas's openers.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class ConnectionPanel;

class HomePage : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  // ---- fields, in declaration order
  LabelRef PlayerName;
  engine::Handle<engine::ui::Image> Avatar, DefultAvatar;
  ObjectRef TournomentActive, TournomentDeactive, CupBtn, BallShopBtn;
  ObjectRef chestBtn;
  // Whether the scene has a chest panel for the chest button to open; without one the button
  // stays away rather than do nothing.
  bool chestPanelExists = false;
  LabelRef ChestBallNumber;
  ObjectRef MedalMainPanel;
  // The player's balls on the home page, where the HUD's counter lies under the player card.
  LabelRef BallCount;
  engine::Handle<engine::ui::TextInput> giftcode;
  engine::Handle<ConnectionPanel> connection;

  void setinfo();
  void SetChest();
  // Every frame, from the canvas: the chest button goes once the chest is empty (outside the
  // bonus level), and the tournament button follows "tournomentIsopen".
  void followStore();
  // The chest button and the medal strip come back for the menu's next opening.
  void showChestAndMedals();
  void gift_req();

 private:
  void hideChestWhenEmpty();
};

}  // namespace vandrel::game
