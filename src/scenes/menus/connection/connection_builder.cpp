/*
 * Builds a waiting panel and a message card directly on the canvas and hands both to the
 * ConnectionPanel passed in. The card also carries a panel_manager holding its text label, while
 * its button calls back into the ConnectionPanel. That controller is filled here, not created.
 */
#include "scenes/menus/connection/connection_builder.hpp"

#include <string>

#include "engine/ui/layers.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

void buildConnectionPanels(Object& canvas, game::ConnectionPanel& connection) {
  Object& loading = ui_kit::modalPanel(canvas, "VideoLoadingPanel", {480.0f, 220.0f}, theme::palette::kCard);
  ui_kit::label(*loading.child(0), "VideoLoadingText", "کمی صبر کن…", theme::type::kHeading,
                layout::Cell{{0.5f, 0.5f}, {440.0f, 100.0f}});
  loading.get<engine::ui::Layer>()->back = engine::ui::Layer::Back::Close;  // Back stops the wait
  // Built ready but hidden, so the canvas does not start under a waiting panel.
  loading.setActive(false);
  connection.VideoLoadingPanel = &loading;

  layout::Card offline = layout::card(canvas, "NoInternetPanel", "اتصال", {600.0f, 460.0f});
  auto& messages = offline.layer.add<game::panel_manager>();
  // Kept in error so the wording can change without building another card.
  messages.error = &ui_kit::label(offline.box, "error", std::string(game::panel_manager::kNoInternet),
                                  theme::type::kBody, layout::text(offline, 140.0f, 15.0f));
  ui_kit::bind(
      ui_kit::button(offline.box, "CloseNoInternetBtn", "باشه", layout::bottom(theme::size::kSmallButton)),
      connection, &game::ConnectionPanel::CloseNoInternetPanel);
  connection.NoInternetPanel = &offline.layer;
}

}  // namespace vandrel::scenes
