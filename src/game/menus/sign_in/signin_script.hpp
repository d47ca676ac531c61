#pragma once
// The sign-in button: a tap asks the server whether the guest account is there (GET user with a
// header of its own), then opens the account sign-in, and a completed sign-in is exchanged at
// the server (net::Register). The button and the "done" mark follow "sign_in_status" every
// frame, except on the button named "ButtonViral", which stays and is switched off once used.
// The component sits on a holder that stays active, so it keeps following the status while the
// button itself is hidden.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "platform/net/http_client.hpp"
#include "platform/signin/account_signin.hpp"

namespace vandrel::game {

class SigninScript : public engine::Component {
 public:
  static constexpr std::string_view kViralName = "ButtonViral";

  std::string webClientId;  // setting signin.web_client_id
  platform::SigninConfiguration configuration;
  nlohmann::json response, game_data;
  std::map<std::string, std::string> header;
  std::string ServerAddress;  // setting server.base_url
  engine::Handle<engine::ui::Button> google_signin;
  engine::Handle<engine::ui::TextLabel> google_text;
  engine::Handle<engine::Object> done;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  // The tap on the button: the loading panel, then the account probe.
  void SignInClicked();
  void OnSignOut();
  void OnDisconnect();

 private:
  bool viral() const;
  void showByStatus();
  void onProbe(const platform::HttpResponse& r);
  void onSignedIn(const platform::SigninResult& result);
};

}  // namespace vandrel::game
