/*
 * Opens the menu's pages through the shared MenuPages, some of them only after a condition holds:
 * a reachable network, a stored token or the server's answer. Without a network the connection
 * panel tells the player and the page stays closed.
 */
#include "game/menus/openers/menu_openers.hpp"

#include "engine/core/world.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void MenuOpeners::open(const ObjectRef& panel, MenuPages::Sound sound) {
  if (MenuPages* s = stack.get()) s->open(panel, sound);
}

bool MenuOpeners::reachable() const {
  return world().services().reachability->isReachable();
}

void MenuOpeners::OpenTotalAvatar() {
  Prefs prefs(world());
  // The temporary choice starts from the active avatar, so one left from an earlier visit does not
  // carry over.
  prefs.set(keys::tempAvatarname, prefs.get(keys::ActiveAvatar));
  open(TotalAvatar, MenuPages::Sound::Quiet);
}

void MenuOpeners::OpenTotalProfilePanel() {
  if (!reachable()) {
    if (ConnectionPanel* c = connection.get()) c->showNoInternet(false);
    return;
  }
  open(TotalProfilePanel);
}

void MenuOpeners::OpenTournamentPanel() {
  // Played before the checks so that a tap is heard even when no panel opens; the open below is
  // quiet, or it would sound twice.
  if (MenuPages* s = stack.get()) s->tapSound();
  if (!reachable()) {
    if (ConnectionPanel* c = connection.get()) c->showNoInternetMessage();
    return;
  }
  // Without an account the server is asked for a guest account first; the panel opens later.
  if (Prefs(world()).get(keys::Token).empty()) return;
  open(TournamentPanel, MenuPages::Sound::Quiet);
}

void MenuOpeners::OpenChallengePanel() {
  // The page opens before the request goes out, so it shows even without a server client.
  open(ChallengePanel);
  if (net::NetHandler* n = net::serverClient(world())) n->Challenge();
}

void MenuOpeners::OpenFreeBallPanel() {
  // The panel opens on the server's clock: its answer opens it.
  if (ConnectionPanel* c = connection.get()) c->showLoading();
  if (net::NetHandler* n = net::serverClient(world()))
    n->CurrentTime(0);
  else if (ConnectionPanel* c = connection.get())
    c->answerWithoutServerClient();
}

// The wheel is looked up by name on each call, and the result is null when the free-ball panel or
// the wheel is missing; both callers check for that.
engine::Object* MenuOpeners::chanceWheel() const {
  engine::Object* freeBalls = FreeBallPanel.get();
  return freeBalls ? freeBalls->findChild("chanceWheelPanel") : nullptr;
}

bool MenuOpeners::chanceWheelShown() const {
  engine::Object* wheel = chanceWheel();
  return wheel && wheel->activeInHierarchy();
}

void MenuOpeners::closeChanceWheel() {
  if (engine::Object* wheel = chanceWheel()) wheel->setActive(false);
}

}  // namespace vandrel::game
