#pragma once
// The account sign-in service: configure it, then sign in (interactively or silently) to get an
// ID token that the game server exchanges for the account's own token; sign out; disconnect.
// Completions come from pump(), on the main thread, never from inside the call that asked.
//
// While an interactive sign-in asks the player for an address, `prompt()` says so and the game
// draws the dialog; the dialog answers with `answerPrompt` or `cancelPrompt`.

#include <functional>
#include <optional>
#include <string>

namespace vandrel::platform {

struct SigninConfiguration {
  std::string webClientId;
  bool requestEmail = true;
  bool requestIdToken = true;
  bool useGameSignIn = false;
};

struct SigninResult {
  enum class Outcome { Completed, Cancelled, Faulted };
  Outcome outcome = Outcome::Faulted;
  std::string idToken;  // Completed only; a secret, never logged
  std::string email;
  int status = 0;       // Faulted: the service's status code
  std::string message;  // Faulted: what went wrong
  bool completed() const { return outcome == Outcome::Completed; }
};

using SigninCompletion = std::function<void(const SigninResult&)>;

// The address dialog's state while an interactive sign-in waits for the player.
struct SigninPrompt {
  std::string remembered;  // the address of the last sign-in, to start the entry with
};

class AccountSignin {
 public:
  virtual ~AccountSignin() = default;
  virtual void configure(const SigninConfiguration& configuration) = 0;
  virtual void signIn(SigninCompletion done) = 0;
  virtual void signInSilently(SigninCompletion done) = 0;
  virtual void signOut() = 0;
  virtual void disconnect() = 0;
  virtual void pump() = 0;

  virtual const SigninPrompt* prompt() const { return nullptr; }
  virtual void answerPrompt(const std::string& /*email*/) {}
  virtual void cancelPrompt() {}
};

}  // namespace vandrel::platform
