/*
 * Links the guest account to a sign-in in steps that call each other back: SignInClicked() probes
 * the server with the stored token, onProbe() starts the sign-in service if the answer is good,
 * and onSignedIn() registers the ID token. The loading panel covers the steps up to that
 * registration. Which of the button and the done mark shows follows the stored sign_in_status,
 * read again every frame unless the button is the viral one.
 */
#include "game/menus/sign_in/signin_script.hpp"

#include "base/log.hpp"
#include "base/settings.hpp"
#include "engine/core/world.hpp"
#include "game/net/account_flows.hpp"
#include "game/net/answer.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game {
namespace code = protocol::code;

namespace {
// Acts on a change only, since showByStatus() calls it every frame.
void setShown(engine::Object* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

// The button object's name decides the variant; a viral button is left out of the status display.
bool SigninScript::viral() const {
  const engine::ui::Button* b = google_signin.get();
  return b && b->object().name() == kViralName;
}

void SigninScript::onCreate() {
  const base::Settings* settings = world().services().settings.get();
  // A value already on the component wins; the settings fill in empty ones.
  if (webClientId.empty() && settings) webClientId = settings->text("signin.web_client_id");
  if (ServerAddress.empty() && settings) ServerAddress = settings->text("server.base_url");
  configuration = platform::SigninConfiguration{webClientId, true, true, false};
}

void SigninScript::onStart() {
  if (engine::ui::Button* b = google_signin.get()) b->onClick.add(*this, [this] { SignInClicked(); });
  // A registration that was left unfinished falls back to guest first, so the status shown next is
  // already "false".
  if (Prefs(world()).get(keys::Register_process_not_complate) == "true") OnSignOut();
  if (!viral()) showByStatus();
}

void SigninScript::onUpdate() {
  if (!viral()) showByStatus();
}

void SigninScript::showByStatus() {
  const bool linked = Prefs(world()).get(keys::sign_in_status) == "true";
  setShown(done.get(), linked);
  if (engine::ui::Button* b = google_signin.get()) setShown(&b->object(), !linked);
}

void SigninScript::SignInClicked() {
  engine::World& w = world();
  // The loading panel first: every way out of the attempt below takes it away again.
  net::showLoading(w);
  net::NetHandler* net = net::netHandler(w);
  if (!net) return net::showMessage(w, net::Message::ConnectionProblem);
  if (!net->online()) return net::showMessage(w, net::Message::NoInternet);
  const std::string token = Prefs(w).get(keys::Token);
  if (token.empty()) {
    // No account to link yet: guest registration has not answered.
    net::hideLoading(w);
    return;
  }
  header = {{"Authorization", "Bearer " + token}};
  // The answer may come after this component is gone; the handle then skips the call, where a
  // captured `this` would dangle.
  engine::Handle<SigninScript> self(this);
  w.services().server->send(
      "GET", std::string(net::requests::signinAccountProbe().path), header, "",
      [self](const platform::HttpResponse& r) { self.with([&](SigninScript& s) { s.onProbe(r); }); });
}

void SigninScript::onProbe(const platform::HttpResponse& r) {
  engine::World& w = world();
  auto a = net::readAnswer(r);
  response = a.ok() ? a.value().document : nlohmann::json();
  if (!a.ok()) return net::showMessage(w, net::Message::ConnectionProblem);
  if (a.value().is(code::Maintenance)) return net::showMessage(w, net::Message::Maintenance);
  // Other codes are logged and end the attempt without a message to the player.
  if (!a.value().is(code::Ok) && !a.value().is(code::Created)) {
    base::logWarning("signin", "account probe answered code " + a.value().code);
    return net::hideLoading(w);
  }
  platform::AccountSignin* signin = w.services().signin.get();
  if (!signin) return net::hideLoading(w);
  // Game sign-in off and an ID token asked for, just before each sign-in.
  configuration.useGameSignIn = false;
  configuration.requestIdToken = true;
  // The service has to receive the changed flags before signIn() starts.
  signin->configure(configuration);
  engine::Handle<SigninScript> self(this);
  signin->signIn([self](const platform::SigninResult& result) {
    self.with([&](SigninScript& s) { s.onSignedIn(result); });
  });
}

void SigninScript::onSignedIn(const platform::SigninResult& result) {
  engine::World& w = world();
  if (!result.completed()) {
    // Cancelling and failing end alike for the player; the log keeps them apart.
    base::logInfo("signin",
                  result.outcome == platform::SigninResult::Outcome::Cancelled
                      ? "sign-in cancelled"
                      : "sign-in failed (" + std::to_string(result.status) + "): " + result.message);
    return net::hideLoading(w);
  }
  net::NetHandler* net = net::netHandler(w);
  if (!net) return net::hideLoading(w);
  net::Register(*net, result.idToken);
  if (engine::ui::Button* b = google_signin.get()) {
    // The viral button stays visible but takes no more taps. For the other, showByStatus() sets
    // the pair again next frame from the stored status.
    if (viral())
      b->interactable = false;
    else
      setShown(&b->object(), false);
  }
  setShown(done.get(), true);
}

void SigninScript::OnSignOut() {
  engine::World& w = world();
  Prefs(w).set(keys::sign_in_status, "false");
  if (engine::ui::Button* b = google_signin.get()) setShown(&b->object(), true);
  setShown(done.get(), false);
  // With a client the account flow handles the sign-out; without one, only the sign-in service is
  // told.
  if (net::NetHandler* net = net::netHandler(w))
    net::signOutToGuest(*net);
  else if (auto* signin = w.services().signin.get())
    signin->signOut();
}

void SigninScript::OnDisconnect() {
  if (auto* signin = world().services().signin.get()) signin->disconnect();
}

}  // namespace vandrel::game
