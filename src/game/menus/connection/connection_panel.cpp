/*
 * Shows and hides the connection card and the video loading panel, and picks the message the card
 * carries. Reachability is asked at the moment of each check and not stored. The paths that report
 * an outcome take the loading panel down before raising the card, so the player is not left with
 * both. Missing panels or a missing message card are skipped over.
 */
#include "game/menus/connection/connection_panel.hpp"

#include "engine/core/world.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
// Counts parents too: a panel switched on under a hidden parent is not shown.
bool isShown(const engine::Handle<engine::Object>& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeInHierarchy();
}
}  // namespace

bool ConnectionPanel::reachable() const {
  return world().services().reachability->isReachable();
}

panel_manager* ConnectionPanel::messages() const {
  engine::Object* panel = NoInternetPanel.get();
  return panel ? panel->get<panel_manager>() : nullptr;
}

bool ConnectionPanel::shown() const {
  return isShown(NoInternetPanel);
}

bool ConnectionPanel::waiting() const {
  return isShown(VideoLoadingPanel) || isShown(NoInternetPanel);
}

// Works both ways: the card rises when offline and goes away when online, including one raised for
// a server message. The loading panel is left as it is.
void ConnectionPanel::check_connection() {
  engine::Object* panel = NoInternetPanel.get();
  if (!panel) return;
  bool online = reachable();
  panel->setActive(!online);
  if (!online)
    if (panel_manager* m = messages()) m->set_error_noinertnet();
}

void ConnectionPanel::CloseNoInternetPanel() {
  setShown(NoInternetPanel, false);
  setShown(VideoLoadingPanel, false);
}

void ConnectionPanel::showNoInternet(bool hideLoading) {
  if (hideLoading) setShown(VideoLoadingPanel, false);
  setShown(NoInternetPanel, true);
  if (panel_manager* m = messages()) m->set_error_noinertnet();
}

// A reachable network means the fault is not the player's connection, so the message differs.
void ConnectionPanel::answerWithoutServerClient() {
  setShown(VideoLoadingPanel, false);
  setShown(NoInternetPanel, true);
  if (panel_manager* m = messages()) {
    if (reachable())
      m->set_connecton_problem();
    else
      m->set_error_noinertnet();
  }
}

void ConnectionPanel::showLoading() {
  setShown(VideoLoadingPanel, true);
}

void ConnectionPanel::hideLoading() {
  setShown(VideoLoadingPanel, false);
}

void ConnectionPanel::showServerMessage(net::Message message) {
  setShown(VideoLoadingPanel, false);
  setShown(NoInternetPanel, true);
  panel_manager* m = messages();
  // Without a message card the panel stays up with whatever text it already has.
  if (!m) return;
  switch (message) {
    case net::Message::NoInternet:
      m->set_error_noinertnet();
      break;
    case net::Message::Maintenance:
      m->set_error_503();
      break;
    case net::Message::ConnectionProblem:
      m->set_connecton_problem();
      break;
  }
}

}  // namespace vandrel::game
