/*
 * Lays out one friends card with three views in the same box: the list of friends, a single
 * friend's level, and the reward for a new friend. Each view is stretched over the same area and
 * only the list starts active, so a change of view is a matter of toggling these objects, not of
 * opening another page. The handler receives the views and labels as they are made, and the
 * buttons call its methods. It joins the menu's page stack last, once those pointers are filled.
 */
#include "scenes/menus/friends/friends_builder.hpp"

#include "engine/ui/image.hpp"
#include "game/menus/friends/friends_menu_handler.hpp"
#include "game/menus/menu_pages.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;

game::FriendsMenuHandler& buildFriendsPanel(Object& menuPanel, game::MainMenuHandler& menu) {
  Object& layer = ui_kit::card(menuPanel, "BasicFriendsPanel", "رده‌بندی دوستان");
  Object& card = *layer.child(0);
  auto& f = layer.add<game::FriendsMenuHandler>();
  game::registerPanel(menu.object(), "friends", f);
  f.stack = menu.panel<game::MenuPages>();
  f.BasicFriendsPanel = &layer;
  Object& main = card.addChild("MainFriendsPanel");
  main.add<ui::RectTransform>().stretch();
  f.MainFriendsPanel = &main;
  Object& frame = main.addChild("Frame");
  frame.add<ui::RectTransform>().place({0.5f, 0.5f}, {580.0f, 70.0f}, {0.0f, 120.0f});
  f.Frame = &frame;
  // A function rather than an object: each call fills the bare row it is given, so rows can be
  // made later, once there are friends to list. It captures nothing and so stays usable after this
  // builder returns. In a row 560 wide the name takes 360 at the right and the level 120 at the
  // left, each 24 from its edge, which leaves 32 between them.
  f.PlayerFriendObject = [](Object& row) {
    row.add<ui::RectTransform>().place({0.5f, 0.5f}, {560.0f, 70.0f});
    auto& image = row.add<ui::Image>();
    image.colour = theme::palette::kRaised;
    image.cornerRadius = theme::radius::kRow;
    row.add<ui::Button>();
    auto& h = row.add<game::PlayerFriendPrefabHandler>();
    auto& name =
        ui_kit::label(row, "DisplayNameText", "", 32.0f, {1.0f, 0.5f}, {360.0f, 60.0f}, {-24.0f, 0.0f});
    name.alignment = ui::TextAlignment::MiddleRight;
    h.DisplayNameText = &name;
    h.LevelText = &ui_kit::label(row, "LevelText", "", 32.0f, {0.0f, 0.5f}, {120.0f, 60.0f}, {24.0f, 0.0f},
                                 colours::kGold);
  };
  // Each view of the card has its way on at the same place at the bottom.
  const layout::Cell bottom = layout::bottom({300.0f, 92.0f}, 0.0f, 40.0f);
  ui_kit::bind(
      ui_kit::button(main, "CloseFriendsPanelBtn", "بازگشت", bottom, colours::kButtonQuiet, colours::kText),
      f, &game::FriendsMenuHandler::CloseFriendsPanel);

  Object& friendCard = card.addChild("FriendProfilePanel");
  friendCard.add<ui::RectTransform>().stretch();
  f.FriendName =
      &ui_kit::label(friendCard, "FriendName", "", 48.0f, {0.5f, 0.5f}, {560.0f, 80.0f}, {0.0f, 80.0f});
  f.FrienLevel = &ui_kit::label(friendCard, "FrienLevel", "", 60.0f, {0.5f, 0.5f}, {300.0f, 90.0f},
                                {0.0f, -20.0f}, colours::kGold);
  ui_kit::bind(ui_kit::button(friendCard, "CloseFriendProfileBtn", "بازگشت", bottom, colours::kButtonQuiet,
                              colours::kText),
               f, &game::FriendsMenuHandler::CloseFriendProfile);
  friendCard.setActive(false);
  f.FriendProfilePanel = &friendCard;

  Object& reward = card.addChild("NewFriendPanel");
  reward.add<ui::RectTransform>().stretch();
  ui_kit::label(reward, "NewFriendNote", "یک دوست تازه! جایزه‌ات:", 40.0f, {0.5f, 0.5f},
                {560.0f, 70.0f}, {0.0f, 100.0f});
  f.RewardBallText = &ui_kit::label(reward, "RewardBallText", "", 90.0f, {0.5f, 0.5f}, {300.0f, 120.0f},
                                    {0.0f, 0.0f}, colours::kGold);
  ui_kit::bind(ui_kit::button(reward, "CloseNewFriendPanelBtn", "بگیر", bottom), f,
               &game::FriendsMenuHandler::CloseNewFriendPanel);
  reward.setActive(false);
  f.NewFriendPanel = &reward;
  // The stack must already be among the menu's panels: the builder reads it above for `f.stack`
  // and calls it here.
  menu.panel<game::MenuPages>()->addPage(f);
  return f;
}

}  // namespace vandrel::scenes
