/*
 * Finds the connection panel on the "UICanvas" anew for each call and switches its loading panel
 * and message card. No panel pointer is kept between calls, so a change of scene while a request
 * is out leaves nothing stale. A missing canvas, panel or handle target makes the step do nothing.
 */
#include "game/net/current_canvas.hpp"

#include "engine/core/world.hpp"
#include "game/menus/connection/connection_panel.hpp"

namespace vandrel::game::net {
namespace {

ConnectionPanel* panel(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->get<ConnectionPanel>() : nullptr;
}

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}

}  // namespace

bool canvasExists(engine::World& world) {
  return world.find("UICanvas") != nullptr;
}

void hideLoading(engine::World& world) {
  if (ConnectionPanel* p = panel(world)) setShown(p->VideoLoadingPanel, false);
}

void showLoading(engine::World& world) {
  if (ConnectionPanel* p = panel(world)) p->showLoading();
}

void showMessage(engine::World& world, Message message) {
  ConnectionPanel* p = panel(world);
  if (!p) return;
  setShown(p->VideoLoadingPanel, false);
  setShown(p->NoInternetPanel, true);
  panel_manager* m = p->messages();
  // The card is already switched on by now; without a panel_manager no new text is written into
  // it.
  if (!m) return;
  switch (message) {
    case Message::NoInternet:
      m->set_error_noinertnet();
      break;
    case Message::Maintenance:
      m->set_error_503();
      break;
    case Message::ConnectionProblem:
      m->set_connecton_problem();
      break;
  }
}

}  // namespace vandrel::game::net
