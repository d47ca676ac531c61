#pragma once
// The desktop sign-in's address dialog: shown while the sign-in service asks for an address
// (platform::AccountSignin::prompt), started with the address signed in last. "ورود" hands the
// address to the service, "انصراف" and the Back key cancel. Its canvas is a child of the
// persistent "SigninDialog" object, above every scene.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class SigninDialogView : public engine::Component {
 public:
  engine::Handle<engine::Object> screen;
  engine::Handle<engine::ui::TextInput> address;
  engine::Handle<engine::ui::TextLabel> warning;

  void onUpdate() override;
  void Confirm();
  void Cancel();

 private:
  bool shown_ = false;
};

// An address the identity provider can take: one "@" with text on both sides, no blanks.
bool plausibleAddress(const std::string& text);

}  // namespace vandrel::game
