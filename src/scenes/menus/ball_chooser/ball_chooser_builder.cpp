/*
 * Lays out the ball skins as a grid of pressable cells, each with a lock over its ball, and hangs
 * the finished card on the main menu. A cell's UiBallBtnManager receives the lock, the level label
 * and the unlock level, while a press goes straight to the menu's ChangeBall with the skin's
 * index. MenuPages must already be on the menu with its home page set, since both are read here.
 */
#include "scenes/menus/ball_chooser/ball_chooser_builder.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/menu_pages.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace palette = theme::palette;

void buildBallChooser(Object& menuPanel, game::MainMenuHandler& menu) {
  layout::Card card = layout::card(menuPanel, "BallsPanel", "توپ‌ها");
  auto& chooser = card.layer.add<game::UIBallsPanel>();
  // Four skins a row from under the title, right to left as Persian reads.
  constexpr glm::vec2 kSkin{130.0f, 136.0f};
  const layout::Grid skins(4, kSkin, {theme::space::kGap, 14.0f}, {0.0f, -175.0f});
  // Inside a skin: its ball above the middle, the lock's caption over its level.
  const layout::Column lockLines(2, {kSkin.x, 40.0f}, 4.0f);
  for (int i = 0; i < kBallSkinCount; ++i) {
    const std::string name = "BallSkin" + std::to_string(i);
    Object& cell = ui_kit::roundedBox(card.box, name, skins[i], palette::kRaisedHigh, theme::radius::kCell);
    auto& button = cell.add<ui::Button>();
    ui_kit::circle(cell, name + "Ball", {0.5f, 0.5f}, 84.0f, {0.0f, 8.0f}, ballSkinColour(i));
    Object& lock = ui_kit::roundedBox(cell, "LockElement", layout::Cell{{0.5f, 0.5f}, kSkin}, palette::kLock,
                                      theme::radius::kCell);
    // The lock is as large as the cell, so an image that took presses would keep them from the
    // button beneath.
    lock.get<ui::Image>()->raycastTarget = false;
    ui_kit::label(lock, "LockCaption", "مرحله", 24.0f, lockLines[0]);
    auto& level = ui_kit::label(lock, "UnlockLevelText", "", 40.0f, lockLines[1], palette::kGold);
    auto& manager = cell.add<game::UiBallBtnManager>();
    manager.LockElement = &lock;
    manager.UnlockLevelText = &level;
    // The first skin has no table entry and gets level 0; the others are shifted by one, so skin 5
    // reads entry 4.
    manager.UnlockLevel = i == 0 ? 0 : game::kBallUnlockLevels[i - 1];
    // The chosen skin starts play: the canvas's own flow.
    button.onClick.add(menu, [&menu, i] { menu.ChangeBall(i); });
  }
  ui_kit::bind(layout::closeButton(card, "BallsPanelBack"), chooser, &game::UIBallsPanel::BackBtn);
  chooser.MainMenuDefaultPanel = menu.panel<game::MenuPages>()->home;
  menu.panel<game::MenuPages>()->addPage(chooser, true);
  game::registerPanel(menu.object(), "ball_chooser", chooser);
}

}  // namespace vandrel::scenes
