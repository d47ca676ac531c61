/*
 * Keeps two timed offers and two one-time social rewards up to date, plus the state of a gift
 * code. The server's time comes in through the two CurrentTimeStamp methods, which store it in
 * CurrentTime and turn the stored last-use times into NextReward and NextSpin. From then on
 * onUpdate measures those deadlines against the device's clock and sets the on and off marks, the
 * countdown labels and the two AllowToOpen flags. The buttons of the timed offers only read these
 * flags, which start out false. The social rewards need no server time and rest on claim keys in
 * Prefs.
 */
#include "game/menus/free_balls/free_ball_panel.hpp"

#include <cmath>
#include <cstdlib>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/profile/profile_tabs.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
void put(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
std::string digits(long long n) {
  return base::persianDigits(std::to_string(n));
}

}  // namespace

// The limit itself is outside: 119 seconds apart agrees, 120 does not, whichever clock is ahead.
bool FreeBallPanel::clockAgrees(base::LocalDateTime device, base::LocalDateTime server) {
  return std::llabs(device.seconds - server.seconds) < kClockTolerance;
}

FreeBallPanel::Clock FreeBallPanel::voiceClock(base::TimeSpan r) {
  return {digits(std::llround(r.totalHours())), digits(r.minutesPart()), digits(r.secondsPart())};
}

FreeBallPanel::Clock FreeBallPanel::wheelClock(base::TimeSpan r) {
  return {digits(r.hoursPart()), digits(r.minutesPart()), digits(r.secondsPart())};
}

// When the local conversion gives nothing, the raw Unix seconds stand in. takeServerTime falls
// back the same way, so the clock check compares two values built alike.
base::LocalDateTime FreeBallPanel::nowLocal() const {
  std::int64_t now = world().services().clock->nowUnixSeconds();
  return base::localFromUnix(now).value_or(base::LocalDateTime{now});
}

// BallBtn stays locked while this panel is enabled. onDisable has to release it, or the button
// would stay dead after the panel closes.
void FreeBallPanel::onEnable() {
  if (engine::ui::Button* b = BallBtn.get()) b->interactable = false;
  showClaims();
}

void FreeBallPanel::onDisable() {
  if (engine::ui::Button* b = BallBtn.get()) b->interactable = true;
}

void FreeBallPanel::showClaims() {
  Prefs prefs(world());
  const bool insta = prefs.get(keys::InstaClaim) != 0, channel = prefs.get(keys::TlegramClaim) != 0;
  setShown(ClaimedInstagram, insta);
  setShown(NotClaimedInstagram, !insta);
  setShown(ClaimedTlegram, channel);
  setShown(NotClaimedTlegram, !channel);
}

// Back takes one layer at a time: an open wheel card goes first, and the next press closes the
// panel.
void FreeBallPanel::onBack() {
  if (chanceWheelPanel.get() && chanceWheelPanel.get()->activeSelf())
    return setShown(chanceWheelPanel, false);
  Close();
}

void FreeBallPanel::Close() {
  if (MenuPages* s = stack.get())
    s->close(object(), MenuPages::Sound::Quiet);
  else
    object().setActive(false);
}

// Setting CurrentTime is what lets onUpdate start its work, and it is set even when the clocks
// disagree, so the caller has to act on the returned flag.
bool FreeBallPanel::takeServerTime(std::int64_t unixTimeStamp) {
  CurrentTime = base::localFromUnix(unixTimeStamp).value_or(base::LocalDateTime{unixTimeStamp});
  return clockAgrees(nowLocal(), *CurrentTime);
}

void FreeBallPanel::CurrentTimeStampToCurretDateTime(std::int64_t unixTimeStamp) {
  const bool agrees = takeServerTime(unixTimeStamp);
  std::string last = Prefs(world()).get(keys::LastRewardTime);
  if (!last.empty()) {
    // A stored time that does not parse counts as none: the offer is open.
    LastReward = base::parseDateTime(last);
    // A voice mode last used at 10:00 opens again at 09:00 the next day.
    NextReward =
        LastReward ? std::optional(*LastReward + base::TimeSpan{kVoiceHours * 3600.0}) : std::nullopt;
    if (!agrees) return Close();
  } else {
    // With no use on record there is no wait to shorten, so the panel stays open on a wrong clock
    // and only the voice mode is held back.
    AllowToOpenVoiceScene = agrees;
  }
}

void FreeBallPanel::CurrentTimeStampToCurretDateTimeChanceWheel(std::int64_t unixTimeStamp) {
  const bool agrees = takeServerTime(unixTimeStamp);
  std::string last = Prefs(world()).get(keys::LastChanceWheel);
  // Without a spin on record NextSpin stays empty, which onUpdate takes as an open wheel, and a
  // clock that disagrees does not close the panel.
  if (last.empty()) return;
  LastSpin = base::parseDateTime(last);
  NextSpin = LastSpin ? std::optional(*LastSpin + base::TimeSpan{kWheelHours * 3600.0}) : std::nullopt;
  if (!agrees) Close();
}

void FreeBallPanel::onUpdate() {
  if (!CurrentTime) return;  // the clocks mean something only on the server's time
  const base::LocalDateTime now = nowLocal();
  const bool voiceOpen = !NextReward || base::deadlinePassed(*NextReward - now);
  setShown(OffMode, !voiceOpen);
  setShown(Onmode, voiceOpen);
  if (voiceOpen) {
    // Without a deadline the flag keeps what the clock check decided; setting it here regardless
    // would undo a refusal on the next update.
    if (NextReward) AllowToOpenVoiceScene = true;
  } else {
    AllowToOpenVoiceScene = false;
    Clock c = voiceClock(*NextReward - now);
    put(Thour, c.hours);
    put(Tmin, c.minutes);
    put(Tsec, c.seconds);
  }
  // An empty NextSpin becomes a zero span, and a passed deadline has no part above zero, so both
  // leave the wheel open. With one second left secondsPart is 1 and the wheel stays closed.
  base::TimeSpan w = NextSpin ? *NextSpin - now : base::TimeSpan{0.0};
  const bool wheelClosed = w.hoursPart() > 0 || w.minutesPart() > 0 || w.secondsPart() > 0;
  setShown(ChaceWheelOff, wheelClosed);
  setShown(ChaceWheelOn, !wheelClosed);
  AllowToOpenChanceWheel = !wheelClosed;
  if (wheelClosed) {
    Clock c = wheelClock(w);
    put(CWThour, c.hours);
    put(CWTmin, c.minutes);
    put(CWTsec, c.seconds);
  }
}

void FreeBallPanel::ChanceWheelBtn() {
  if (!AllowToOpenChanceWheel) return;
  setShown(chanceWheelPanel, true);
}

void FreeBallPanel::CloseChanceWheel() {
  setShown(chanceWheelPanel, false);
}

void FreeBallPanel::VoiceModeBtn() {
  // An open offer leads into the voice mode's scene, which says so itself while the mode is not
  // in the game yet.
  if (AllowToOpenVoiceScene) world().loadScene("VoiceMode");
}

// The page opens and the marks change on every tap; only the balls depend on the claim key still
// being 0.
void FreeBallPanel::socialReward(const Key<std::int32_t>& claimKey, std::string_view urlSetting,
                                 const ObjectRef& claimed, const ObjectRef& notClaimed) {
  platform::Services& services = world().services();
  services.device->openUri(services.settings->text(urlSetting));
  setShown(claimed, true);
  setShown(notClaimed, false);
  Prefs prefs(world());
  if (prefs.get(claimKey) != 0) return;
  // The claim and the balls are stored together, the claim first: a second tap finds it taken,
  // and a stop between the two cannot pay twice or lose the reward.
  const int offset = static_cast<int>(services.settings->integer("integrity.offset"));
  prefs.transaction([&] {
    prefs.set(claimKey, 1);
    addBalls(prefs.store(), kSocialBalls, offset);
  });
  // Called after the transaction, so the claim and the new ball count are already stored by then.
  if (net::NetHandler* n = net::serverClient(world())) n->setGameData();
  engine::Handle<FreeBallPanel> self(this);
  // The reward shows once the player is back from the page.
  invokeRealtime(kClaimDelay, [self] {
    self.with([&](FreeBallPanel& p) {
      if (Hud* h = p.hud.get()) {
        // The amount shown is a literal of its own, so a change to kSocialBalls needs the same
        // change here.
        h->VideoBallRewardText.with([](engine::ui::TextLabel& l) { l.text = base::persianDigits("5"); });
        if (engine::Object* popup = h->VideoBallRewardUi.get()) popup->setActive(true);
        h->BallsCounterSet();
      }
      // The popup goes away one second after it appears, about 1.3 seconds after the tap. The
      // handle is checked again because the panel may be gone by then.
      p.invokeRealtime(1.0, [self] {
        self.with([](FreeBallPanel& q) {
          if (Hud* h = q.hud.get())
            if (engine::Object* popup = h->VideoBallRewardUi.get()) popup->setActive(false);
        });
      });
    });
  });
}

void FreeBallPanel::OpenInstagram() {
  socialReward(keys::InstaClaim, "social.page_url", ClaimedInstagram, NotClaimedInstagram);
}

void FreeBallPanel::OpenTelegram() {
  socialReward(keys::TlegramClaim, "social.channel_url", ClaimedTlegram, NotClaimedTlegram);
}

// Exactly one of the three marks shows. An empty Code with "false" gives NoLogin and leaves the
// gift button usable; a Code with "false" gives LoginGift; "true" gives GiftClimed even when Code
// is empty, since a used gift implies a login.
void FreeBallPanel::GmailGift(const std::string& Code, const std::string& climed) {
  const bool used = climed == "true" || climed == "True";
  login = used || !Code.empty();
  setShown(NoLogin, !login);
  setShown(LoginGift, login && !used);
  setShown(GiftClimed, used);
  put(GiftCode, login ? Code : std::string());
  if (engine::ui::Button* b = gmailGiftBtn.get()) b->interactable = !login;
}

// This panel hides before the profile panel opens, so the two do not show together. The tab is
// picked last, after the open call.
void FreeBallPanel::openProfilePanel() {
  engine::Object* panel = profilePanel.get();
  object().setActive(false);
  if (!panel) return;
  if (MenuPages* s = stack.get()) s->open(panel, MenuPages::Sound::Quiet);
  if (auto* tabs = panel->getInChildren<UITotalProfilePanel>(true)) tabs->show(1);
}

}  // namespace vandrel::game
