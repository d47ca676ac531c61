#pragma once
// The desktop's sign-in: the player gives an e-mail address (in the window, the game's dialog;
// in headless runs, the settings signin.local.email and signin.local.outcome) and the game
// server's local identity provider (POST /identity/token beside the API) signs the ID token.
// The address of the last completed sign-in is remembered in a file of the data folder, so a
// silent sign-in answers for it; signing out or disconnecting forgets it.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/settings.hpp"
#include "platform/net/game_server_link.hpp"
#include "platform/signin/account_signin.hpp"

namespace vandrel::platform {

struct LocalSigninBehaviour {
  // Prompt: the dialog asks (the window always; headless runs when the setting says "prompt").
  enum class Outcome { Complete, Cancel, Fault, Prompt };
  Outcome outcome = Outcome::Prompt;
  std::string email;  // what a scripted sign-in answers with, and what the dialog starts with

  static LocalSigninBehaviour fromSettings(const base::Settings& settings, bool headless);
};

class LocalAccountSignin final : public AccountSignin {
 public:
  static constexpr std::string_view kProviderPath = "/identity/token";

  // `rememberFile` empty: the address is kept in memory only.
  LocalAccountSignin(GameServerLink& server, LocalSigninBehaviour behaviour,
                     std::filesystem::path rememberFile);
  ~LocalAccountSignin() override;

  void configure(const SigninConfiguration& configuration) override { configuration_ = configuration; }
  void signIn(SigninCompletion done) override;
  void signInSilently(SigninCompletion done) override;
  void signOut() override { forget(); }
  void disconnect() override { forget(); }
  void pump() override;

  const SigninPrompt* prompt() const override { return prompt_ ? &*prompt_ : nullptr; }
  void answerPrompt(const std::string& email) override;
  void cancelPrompt() override;

  std::optional<std::string> remembered() const { return remembered_; }

 private:
  void askProvider(const std::string& email, SigninCompletion done);
  void later(SigninCompletion done, SigninResult result);
  void remember(const std::string& email);
  void forget();

  GameServerLink& server_;
  LocalSigninBehaviour behaviour_;
  std::filesystem::path rememberFile_;
  SigninConfiguration configuration_;
  std::optional<std::string> remembered_;
  std::optional<SigninPrompt> prompt_;
  SigninCompletion promptDone_;
  std::vector<std::pair<SigninCompletion, SigninResult>> due_;
  std::shared_ptr<LocalAccountSignin*> self_;  // link answers that outlive this service do nothing
};

}  // namespace vandrel::platform
