/*
 * Turns home-page taps into panel openings on the shared PanelStack. Plain openers go straight
 * through open(), while the profile and tournament openers first check reachability and send a
 * failure to the ConnectionPanel. The free-ball opener only starts a request and opens nothing
 * itself. The stack, connection and panel handles may all be empty, and each use checks for that.
 */
#include "game/menus/stand_ins/stand_in_panels.hpp"

#include "engine/core/world.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void SubPanelClose::Close() {
  if (PanelStack* s = stack.get())
    s->close(object());
  else
    object().setActive(false);
}

// Without a stack nothing opens, whereas SubPanelClose::Close still hides its own object in that
// case.
void StandInPanels::open(const ObjectRef& panel, PanelStack::Sound sound) {
  if (PanelStack* s = stack.get()) s->open(panel, sound);
}

bool StandInPanels::reachable() const {
  return world().services().reachability->isReachable();
}

void StandInPanels::OpenTotalAvatar() {
  Prefs prefs(world());
  // Copied before the panel opens, so anything that runs on opening already finds the active
  // avatar in tempAvatarname.
  prefs.set(keys::tempAvatarname, prefs.get(keys::ActiveAvatar));
  open(TotalAvatar, PanelStack::Sound::Quiet);
}

void StandInPanels::OpenTotalProfilePanel() {
  if (!reachable()) {
    if (ConnectionPanel* c = connection.get()) c->showNoInternet(false);
    return;
  }
  open(TotalProfilePanel);
}

void StandInPanels::OpenTournamentPanel() {
  // The tap sounds before the checks, so a refused tap is heard too; the panel then opens Quiet to
  // avoid a second sound.
  if (PanelStack* s = stack.get()) s->tapSound();
  if (!reachable()) {
    if (ConnectionPanel* c = connection.get()) c->showNoInternetMessage();
    return;
  }
  // Without an account the server is asked for a guest account first; the panel opens later.
  if (Prefs(world()).get(keys::Token).empty()) return;
  open(TournamentPanel, PanelStack::Sound::Quiet);
}

void StandInPanels::OpenChallengePanel() {
  open(ChallengePanel);
  if (net::NetHandler* n = net::serverClient(world())) n->Challenge();
}

void StandInPanels::OpenFreeBallPanel() {
  // The panel opens on the server's clock: its answer opens it.
  if (ConnectionPanel* c = connection.get()) c->showLoading();
  // Without a server client no clock answer can come, so the connection panel is told at once
  // instead of being left on its loading state.
  if (net::NetHandler* n = net::serverClient(world()))
    n->CurrentTime(0);
  else if (ConnectionPanel* c = connection.get())
    c->answerWithoutServerClient();
}

engine::Object* StandInPanels::chanceWheel() const {
  engine::Object* freeBalls = FreeBallPanel.get();
  return freeBalls ? freeBalls->findChild("chanceWheelPanel") : nullptr;
}

bool StandInPanels::chanceWheelShown() const {
  engine::Object* wheel = chanceWheel();
  // Asks for the hierarchy, not the wheel's own flag: a wheel left active inside a closed
  // free-ball panel counts as not shown.
  return wheel && wheel->activeInHierarchy();
}

void StandInPanels::closeChanceWheel() {
  if (engine::Object* wheel = chanceWheel()) wheel->setActive(false);
}

}  // namespace vandrel::game
