#pragma once
// The free-ball panel "FreeBallPanel": the one-time social-page and channel rewards, the voice
// mode (open once every 23 hours), the chance wheel (once every 3 hours) and the account-link gift.
// It opens only on the server's clock: a device clock that differs from it by 2 minutes or more
// closes the panel when a voice-mode or wheel time is on record, so a clock set off cannot shorten
// the waits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/state/stored_key.hpp"

namespace vandrel::game {

class Hud;

class FreeBallPanel : public Panel {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Label = engine::Handle<engine::ui::TextLabel>;

  static constexpr double kVoiceHours = 23.0, kWheelHours = 3.0;
  static constexpr std::int64_t kClockTolerance = 120;  // seconds, either way
  static constexpr int kSocialBalls = 5;
  static constexpr double kClaimDelay = 0.3;  // real seconds

  engine::Handle<MenuPages> stack;
  engine::Handle<Hud> hud;
  engine::Handle<engine::ui::Button> BallBtn;
  ObjectRef chanceWheelPanel;
  std::optional<base::LocalDateTime> CurrentTime, LastReward, NextReward, LastSpin, NextSpin;
  ObjectRef OffMode, Onmode, ChaceWheelOff, ChaceWheelOn;
  Label Thour, Tmin, Tsec, CWThour, CWTmin, CWTsec;
  bool AllowToOpenVoiceScene = false, AllowToOpenChanceWheel = false;
  ObjectRef ClaimedInstagram, NotClaimedInstagram, ClaimedTlegram, NotClaimedTlegram;
  ObjectRef NoLogin, LoginGift, GiftClimed;
  Label GiftCode;
  bool login = false;
  engine::Handle<engine::ui::Button> gmailGiftBtn;
  // Where the sign-in prompt leads (the profile panel's sign-in page).
  engine::Handle<engine::Object> profilePanel;

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;
  void onBack() override;

  // Called with the server's time when it answers.
  void CurrentTimeStampToCurretDateTime(std::int64_t unixTimeStamp);
  void CurrentTimeStampToCurretDateTimeChanceWheel(std::int64_t unixTimeStamp);
  void GmailGift(const std::string& Code, const std::string& climed);

  void ChanceWheelBtn();
  // The wheel card's own close button: back to the offers, as Back does.
  void CloseChanceWheel();
  void VoiceModeBtn();
  void OpenInstagram();
  void OpenTelegram();
  void openProfilePanel();
  void Close();

  // The clock check: the whole difference between the device's clock and the server's.
  static bool clockAgrees(base::LocalDateTime device, base::LocalDateTime server);
  // "hh", "mm", "ss" of a remaining span (hours rounded as whole hours for the voice clock).
  struct Clock {
    std::string hours, minutes, seconds;
  };
  static Clock voiceClock(base::TimeSpan remaining);
  static Clock wheelClock(base::TimeSpan remaining);

 private:
  base::LocalDateTime nowLocal() const;
  bool takeServerTime(std::int64_t unixTimeStamp);
  // One social reward: the claim is written before anything pays, so taps cannot pay twice.
  void socialReward(const Key<std::int32_t>& claimKey, std::string_view urlSetting, const ObjectRef& claimed,
                    const ObjectRef& notClaimed);
  void showClaims();
};

}  // namespace vandrel::game
