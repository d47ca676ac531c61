#pragma once
// At the start of a run: a linked player's sign-in is confirmed silently with the sign-in service
// (nothing goes to the game server; the stored token stays in use), and a sign-in exchange left
// half done signs out to a new guest.

#include <string>

#include "engine/core/component.hpp"
#include "platform/signin/account_signin.hpp"

namespace vandrel::game {

class silently_signin : public engine::Component {
 public:
  std::string webClientId;
  platform::SigninConfiguration configuration;

  // At its first frame rather than at creation: the server client is there by then.
  void onStart() override;
};

}  // namespace vandrel::game
