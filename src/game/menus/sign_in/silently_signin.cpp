/*
 * Runs once at start in two steps around the sign_in_status pref: a linked player is confirmed
 * through the sign-in service, then an unfinished registration resets the status to "false" and
 * signs out.
 */
#include "game/menus/sign_in/silently_signin.hpp"

#include "base/settings.hpp"
#include "engine/core/world.hpp"
#include "game/net/account_flows.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void silently_signin::onStart() {
  engine::World& w = world();
  if (webClientId.empty() && w.services().settings)
    webClientId = w.services().settings->text("signin.web_client_id");
  configuration = platform::SigninConfiguration{webClientId, true, true, false};
  platform::AccountSignin* signin = w.services().signin.get();
  Prefs prefs(w);
  if (signin && prefs.get(keys::sign_in_status) == "true") {
    signin->configure(configuration);
    // The answer could arrive after this component is gone, so the callback holds a handle rather
    // than this.
    engine::Handle<silently_signin> self(this);
    signin->signInSilently([self](const platform::SigninResult& result) {
      if (!result.completed()) return;  // a failure changes nothing
      self.with([](silently_signin& s) { Prefs(s.world()).set(keys::sign_in_status, "true"); });
    });
  }
  if (prefs.get(keys::Register_process_not_complate) == "true") {
    prefs.set(keys::sign_in_status, "false");
    if (net::NetHandler* net = net::netHandler(w))
      net::signOutToGuest(*net);
    else if (signin)
      signin->signOut();
    // With a NetHandler the flag is left alone here, so this branch runs again at the next start
    // unless something else clears it.
    if (!net::netHandler(w)) prefs.set(keys::Register_process_not_complate, "false");
  }
}

}  // namespace vandrel::game
