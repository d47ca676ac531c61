/*
 * Asks the sign-in service on each frame whether a prompt is pending and shows the dialog just as
 * long as it is. The buttons do not hide it themselves: Confirm() and Cancel() answer the service,
 * and onUpdate() follows once the prompt has gone.
 */
#include "game/menus/sign_in/signin_dialog_view.hpp"

#include "engine/core/world.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
// Runs on every frame, so setActive() is called only on a real change.
void setShown(engine::Object* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

bool plausibleAddress(const std::string& text) {
  std::size_t at = text.find('@');
  // "a@b" passes; "@b", "a@" and "a@b@c" do not.
  if (at == std::string::npos || at == 0 || at + 1 >= text.size() ||
      text.find('@', at + 1) != std::string::npos)
    return false;
  // As unsigned bytes, the parts of non-ASCII letters are above 0x7f and pass; as signed ones they
  // could be negative and count as blanks.
  for (unsigned char c : text)
    if (c <= ' ' || c == 0x7f) return false;
  return text.size() <= 254;
}

void SigninDialogView::onUpdate() {
  platform::AccountSignin* signin = world().services().signin.get();
  const platform::SigninPrompt* prompt = signin ? signin->prompt() : nullptr;
  const bool asking = prompt != nullptr;
  // Only on the frame the prompt appears, or the player's typing would be overwritten.
  if (asking && !shown_) {
    address.with([&](engine::ui::TextInput& in) { in.setTextWithoutNotify(prompt->remembered); });
    setShown(warning.get() ? &warning.get()->object() : nullptr, false);
  }
  shown_ = asking;
  setShown(screen.get(), asking);
  // The dialog is over everything: the Back key is its own, not also the panels' behind it. Its
  // update runs before the canvases' (it was made before the first of them).
  if (asking && world().input().takeBackPress()) Cancel();
}

void SigninDialogView::Confirm() {
  platform::AccountSignin* signin = world().services().signin.get();
  if (!signin || !signin->prompt()) return;
  std::string text = address.get() ? trimmed(address.get()->text()) : std::string();
  if (!plausibleAddress(text)) {
    setShown(warning.get() ? &warning.get()->object() : nullptr, true);
    return;
  }
  signin->answerPrompt(text);
}

void SigninDialogView::Cancel() {
  if (platform::AccountSignin* signin = world().services().signin.get()) signin->cancelPrompt();
}

}  // namespace vandrel::game
