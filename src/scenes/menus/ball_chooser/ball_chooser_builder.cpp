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
namespace colours = ui_kit::colours;

void buildBallChooser(Object& menuPanel, game::MainMenuHandler& menu) {
  Object& layer = ui_kit::card(menuPanel, "BallsPanel", "توپ‌ها");
  Object& box = *layer.child(0);
  auto& chooser = layer.add<game::UIBallsPanel>();
  for (int i = 0; i < kBallSkinCount; ++i) {
    int column = i % 4, row = i / 4;
    // Right to left, as Persian reads.
    glm::vec2 at{225.0f - 150.0f * static_cast<float>(column), -175.0f - 150.0f * static_cast<float>(row)};
    Object& cell = ui_kit::box(box, "BallSkin" + std::to_string(i), {0.5f, 1.0f}, {130.0f, 136.0f}, at,
                               {0.16f, 0.24f, 0.36f, 1.0f});
    cell.get<ui::Image>()->cornerRadius = 22.0f;
    auto& button = cell.add<ui::Button>();
    glm::vec4 colour = ballSkinColour(i);
    ui_kit::circle(cell, "BallSkin" + std::to_string(i) + "Ball", {0.5f, 0.5f}, 84.0f, {0.0f, 8.0f}, colour);
    Object& lock =
        ui_kit::box(cell, "LockElement", {0.5f, 0.5f}, {130.0f, 140.0f}, {0.0f, 0.0f}, colours::kLock);
    lock.get<ui::Image>()->cornerRadius = 22.0f;
    lock.get<ui::Image>()->raycastTarget = false;
    ui_kit::label(lock, "LockCaption", "مرحله", 24.0f, {0.5f, 0.5f}, {130.0f, 36.0f}, {0.0f, 22.0f});
    auto& level = ui_kit::label(lock, "UnlockLevelText", "", 40.0f, {0.5f, 0.5f}, {130.0f, 50.0f},
                                {0.0f, -22.0f}, colours::kGold);
    auto& manager = cell.add<game::UiBallBtnManager>();
    manager.LockElement = &lock;
    manager.UnlockLevelText = &level;
    manager.UnlockLevel = i == 0 ? 0 : game::kBallUnlockLevels[i - 1];
    // The chosen skin starts play: the canvas's own flow.
    button.onClick.add(menu, [&menu, i] { menu.ChangeBall(i); });
  }
  ui_kit::button(box, "BallsPanelBack", "بازگشت", {0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 90.0f},
                 colours::kButtonQuiet, colours::kText)
      .onClick.add(chooser, [&chooser] { chooser.BackBtn(); });
  chooser.MainMenuDefaultPanel = menu.panel<game::MenuPages>()->home;
  menu.panel<game::MenuPages>()->addPage(chooser, true);
  game::registerPanel(menu.object(), "ball_chooser", chooser);
}

}  // namespace vandrel::scenes
