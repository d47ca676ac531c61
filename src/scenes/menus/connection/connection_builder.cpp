#include "scenes/menus/connection/connection_builder.hpp"

#include <string>

#include "engine/ui/layers.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

void buildConnectionPanels(Object& canvas, game::ConnectionPanel& connection) {
  Object& loading = ui_kit::modalPanel(canvas, "VideoLoadingPanel", {480.0f, 220.0f}, ui_kit::colours::kCard);
  ui_kit::label(*loading.child(0), "VideoLoadingText", "کمی صبر کن…", 44.0f, {0.5f, 0.5f}, {440.0f, 100.0f});
  loading.get<engine::ui::Layer>()->back = engine::ui::Layer::Back::Close;  // Back stops the wait
  loading.setActive(false);
  connection.VideoLoadingPanel = &loading;

  Object& offline = ui_kit::card(canvas, "NoInternetPanel", "اتصال", {600.0f, 460.0f});
  Object& box = *offline.child(0);
  auto& messages = offline.add<game::panel_manager>();
  messages.error = &ui_kit::label(box, "error", std::string(game::panel_manager::kNoInternet), 38.0f,
                                  {0.5f, 0.5f}, {540.0f, 140.0f}, {0.0f, 15.0f});
  ui_kit::bind(
      ui_kit::button(box, "CloseNoInternetBtn", "باشه", {0.5f, 0.0f}, {240.0f, 92.0f}, {0.0f, 80.0f}),
      connection, &game::ConnectionPanel::CloseNoInternetPanel);
  connection.NoInternetPanel = &offline;
}

}  // namespace vandrel::scenes
