#pragma once
// The message card on a canvas's connection panel (and on the invite-failure panel): it writes one
// of the five fixed server messages into its text and decides whether the Back key may close it.
// The no-internet message stays until a control of the panel hides it; the others close on Back.

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/layers.hpp"
#include "engine/ui/text_label.hpp"
#include "game/ads/ad_links.hpp"

namespace vandrel::game {

class panel_manager : public engine::ui::Layer, public NoInternetCard {
 public:
  static constexpr std::string_view kNoInternet = "لطفا به اینترنت وصل شین ";
  static constexpr std::string_view kMaintenance = "سرور درحال بروز رساني است لطفا بعدا امتحان کنين ";
  static constexpr std::string_view kConnectionProblem = "خطا در برقراری ارتباط";
  static constexpr std::string_view kWrongInviteCode = "متاسفانه کد دعوت وارد شده اشتباه است";
  static constexpr std::string_view kUsedInviteCode = "کد دعوت وارد شده تکراری است ";

  engine::Handle<engine::ui::TextLabel> error;
  bool closeActive = false;

  void set_error_noinertnet() override { show(kNoInternet, true); }
  void set_error_503() { show(kMaintenance, false); }
  void set_connecton_problem() { show(kConnectionProblem, false); }
  void set_wrong_inate_code() { show(kWrongInviteCode, false); }
  void set_beforUsed_Invatecode() { show(kUsedInviteCode, false); }

  // The Back key, when the card is the canvas's top layer.
  void onBack() override;

 private:
  void show(std::string_view message, bool keepOnBack);
};

}  // namespace vandrel::game
