// The canvas when play stops for balls: the start-again offer, the out-of-balls panel with its
// ten-ball video and cool-down, the follow-us variant, the shop entry, giving up the season, the
// skip offer and the tournament prize video. Videos go through the router on the "Ad" object; its
// completions call back into the operations below.

#include <algorithm>

#include "base/datetime.hpp"
#include "base/numbers.hpp"
#include "base/settings.hpp"
#include "engine/core/world.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/feedback/reward_popup.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/news/news_panel.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/play_stops/progress_bar_handler.hpp"
#include "game/menus/tournament/reward_report.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"
#include "game/state/integrity.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
constexpr int kVideoBalls = 10;  // the out-of-balls video sets the count to this
// The count is tested before it is raised: from 0, nine videos bring ShowAdsCount to 9, and the
// tenth finds 9 and stores the end of the cool-down instead.
constexpr int kFreeVideos = 9;   // then the next one starts the cool-down
constexpr double kCoolDownSeconds = 3600;
constexpr int kInstaBalls = 20;
constexpr double kVideoBallUiSeconds = 1.0;
constexpr double kInstaClaimDelay = 0.2;
constexpr double kMedalClaimDoneSeconds = 1.0;
}  // namespace

int MainMenuHandler::integrityOffset() const {
  return static_cast<int>(world().services().settings->integer("integrity.offset"));
}

// When the conversion gives no value, the result is built straight from the seconds, so callers
// have no failure to handle.
base::LocalDateTime MainMenuHandler::nowLocal() const {
  std::int64_t now = world().services().clock->nowUnixSeconds();
  return base::localFromUnix(now).value_or(base::LocalDateTime{now});
}

// A panel the canvas does not have is handed over as an empty handle, which replaces whatever the
// router held before. Without the "Ad" object or its AdAdmin nothing is set.
void MainMenuHandler::handPanelsToRouter() {
  engine::Object* holder = world().findWithTag("Ad");
  AdAdmin* router = holder ? holder->get<AdAdmin>() : nullptr;
  if (!router) return;
  ConnectionPanel* c = panel<ConnectionPanel>();
  router->NoInternet = c ? c->NoInternetPanel : ObjectRef();
  router->LoadingPanel = c ? c->VideoLoadingPanel : ObjectRef();
  Notices* n = panel<Notices>();
  router->QuarnelAd = n ? n->QuarnelAd : ObjectRef();
}

// The first component that implements RewardedVideoLink gets the request and the search ends
// there. If there is none, the request is dropped and the caller is not told.
void MainMenuHandler::requestVideo(std::string_view kind) {
  if (engine::Object* router = world().findWithTag("Ad"))
    for (auto& c : router->components())
      if (auto* link = dynamic_cast<RewardedVideoLink*>(c.get())) return link->showVideo(kind);
}

void MainMenuHandler::design(std::string_view id) {
  world().services().analytics->designEvent(id);
}

void MainMenuHandler::hideStopControls() {
  if (Hud* h = panel<Hud>()) {
    h->hidePlayControls();
    h->setKickArea(false);
  }
}

// ---- the start-again offer

void MainMenuHandler::openNoBallStop() {
  // Map 0 outside a bonus leads to the start-again offer; a later map, a bonus or a missing ball
  // leads to the out-of-balls panel.
  FootBallHandler* b = ball();
  if (b && b->MapNumber == 0 && !b->Bonus)
    OpenStartAgainPanel();
  else
    OpenZeroBallsPanel();
}

void MainMenuHandler::OpenStartAgainPanel() {
  if (Hud* h = panel<Hud>()) h->hidePlayControls();
  // The menu panel is hidden directly here, so its button has to be turned back on by hand.
  if (shown(MainMenuPanel)) {
    setShown(MainMenuPanel, false);
    forward(&Hud::setMenuButton, true);
  }
  forward(&Hud::setKickArea, false);
  SeasonBand band = seasonBand(prefs().get(keys::Season));
  if (PlayStops* s = panel<PlayStops>()) {
    s->StartVideoNum.with(
        [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(band.videoBalls)); });
    s->StartDefaultNum.with(
        [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(band.freeBalls)); });
  }
  // The "New" group gets the free balls at once and sees no panel. Any other value, an empty one
  // included, goes to the out-of-balls panel, whose two start-again numbers were filled in just
  // above.
  if (prefs().get(keys::AbTest) == "New") return StartDefault();
  OpenZeroBallsPanel();
}

// Shared by the button and the direct path of OpenStartAgainPanel, so it closes no panel itself;
// StartDefaultBtn does that afterwards. The balls are stored before BallsCounterSet so that the
// counter is refreshed with the new count.
void MainMenuHandler::StartDefault() {
  addBalls(*world().services().prefs, seasonBand(prefs().get(keys::Season)).freeBalls, integrityOffset());
  design("Start_Again-02:No_Video");
  BallsCounterSet();
  SetCameraEffectsOff();
  forward(&Hud::setKickArea, true);
  SetInGameSpecialBtn();
}

void MainMenuHandler::StartDefaultBtn() {
  StartDefault();
  forward(&PlayStops::setZeroBalls, false);
  CloseMainMenuPanel();
}

void MainMenuHandler::StartWithVideoBall() {
  requestVideo("StartBall");
}

// No balls are added at this point: VideoBallUiOn shows the amount and starts a timer, and
// VideoBallUiOff adds them when it fires.
void MainMenuHandler::VideoReward() {
  design("Start_Again-02:By_Video");
  forward(&ConnectionPanel::hideLoading);
  VideoBallUiOn();
  forward(&Hud::setKickArea, true);
  SetInGameSpecialBtn();
  SetCameraEffectsOff();
}

void MainMenuHandler::VideoBallUiOn() {
  Hud* h = panel<Hud>();
  if (!h) return;
  int v = seasonBand(prefs().get(keys::Season)).videoBalls;
  h->VideoBallRewardText.with(
      [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(v)); });
  setShown(h->VideoBallRewardUi, false);
  setShown(h->VideoBallRewardUi, true);  // shown again: its animation starts over
  // The delay runs on the real clock because OpenZeroBallsPanel sets the time scale to 0, and a
  // wait in game time would not end while that holds.
  invokeRealtime(kVideoBallUiSeconds, [this] { VideoBallUiOff(); });
}

void MainMenuHandler::VideoBallUiOff() {
  Hud* h = panel<Hud>();
  // With 0 or 1 ball left the band's video balls are added; with 2 or more the count stays as it
  // is. This also keeps a second timer from paying again once the first has raised the count to 2
  // or more.
  if (prefs().get(keys::Balls) < 2) {
    int v = seasonBand(prefs().get(keys::Season)).videoBalls;
    addBalls(*world().services().prefs, v, integrityOffset());
    if (h)
      h->VideoBallRewardText.with(
          [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(v)); });
    BallsCounterSet();
  }
  if (h) setShown(h->VideoBallRewardUi, false);
  // The start-again panel goes once the balls are in.
  PlayStops* s = panel<PlayStops>();
  // The count is read again after the addition, so the panel stays up if there is still nothing to
  // play with.
  if (s && s->zeroBallsShown() && prefs().get(keys::Balls) > 0) {
    s->setZeroBalls(false);
    CloseMainMenuPanel();
  }
}

// ---- out of balls

void MainMenuHandler::OpenZeroBallsPanel() {
  world().setTimeScale(0.0);
  FootBallHandler* b = ball();
  bool startAgain = b && b->MapNumber == 0;
  if (PlayStops* s = panel<PlayStops>()) {
    s->showStartAgainOffers(startAgain);
    // The look is first set from the mere presence of NextR, because coolDownStep returns early
    // without that key and would leave the timer and the video as they were. With the key present,
    // coolDownStep then checks the clock and ends a cool-down that has run out.
    bool coolingDown = prefs().has(keys::NextR);
    s->ZeroBallTimer.with([&](engine::ui::TextLabel& l) { l.object().setActive(coolingDown); });
    setShown(s->ZeroBallVideoImageBall, !coolingDown);
    if (!coolingDown) s->setVideoEnabled(true);
    coolDownStep();
    // The progress bar gets its map number before setZeroBalls shows the panel, so the value is in
    // place when the bar appears. Without a ball it gets 0.
    int passed = b ? b->MapNumber : 0;
    if (engine::Object* bar = s->ZeroBallsProgress.get())
      if (auto* p = bar->get<ProgressBarHandler>()) p->CurrentMapNumber = passed;
    s->setZeroBalls(true);
  }
  SetCameraEffectsOn();
  hideStopControls();
  forward(&Hud::setMenuButton, false);
  // OpenSkipPanel resets the same count, so after either stop it starts again from 0.
  prefs().set(keys::LossCountSkip, 0);
  design("Zero Ball Panel 71");
}

void MainMenuHandler::Videobtn() {
  requestVideo("BallNew");
  // Stays set until VideoRewardNew clears it on completion.
  LoseBalls = true;
  design("Zero Ball Video 71");
}

// The count is set, not raised: a player with 3 balls left ends with 10, not 13.
void MainMenuHandler::VideoRewardNew() {
  writeBalls(*world().services().prefs, kVideoBalls, integrityOffset());
  Prefs p = prefs();
  if (p.get(keys::ShowAdsCount) >= kFreeVideos)
    p.set(keys::NextR, base::formatDateTime(nowLocal() + base::TimeSpan{kCoolDownSeconds}));
  else
    p.add(keys::ShowAdsCount, 1);
  forward(&PlayStops::setZeroBalls, false);
  CloseMainMenuPanel();
  forward(&Hud::setKickArea, true);
  LoseBalls = false;
  if (RewardPopup* r = panel<RewardPopup>())
    r->show(base::persianDigits(std::to_string(kVideoBalls)) + " توپ گرفتی!");
}

// One step of the countdown. No timer is kept: each call works out the time left from the stored
// end and the current clock, so it can be called at any moment and as often as needed.
void MainMenuHandler::coolDownStep() {
  Prefs p = prefs();
  if (!p.has(keys::NextR)) return;
  PlayStops* s = panel<PlayStops>();
  // A stored end that does not parse counts as passed.
  std::optional<base::LocalDateTime> end = base::parseDateTime(p.get(keys::NextR));
  std::optional<std::string> clock = end ? coolDownClock(*end - nowLocal()) : std::nullopt;
  if (!clock) {
    // A missing panel skips only the display; the stored keys below are still erased, so the
    // cool-down ends even when nothing shows it.
    if (s) {
      s->ZeroBallTimer.with([](engine::ui::TextLabel& l) { l.object().setActive(false); });
      setShown(s->ZeroBallVideoImageBall, true);
      s->setVideoEnabled(true);
    }
    // Without NextR later calls return at once, and without ShowAdsCount a new run of videos
    // begins.
    p.erase(keys::ShowAdsCount);
    p.erase(keys::NextR);
    return;
  }
  if (!s) return;
  s->ZeroBallTimer.with([&](engine::ui::TextLabel& l) {
    l.text = base::persianDigits(*clock);
    l.object().setActive(true);
  });
  setShown(s->ZeroBallVideoImageBall, false);
  s->setVideoEnabled(false);
}

void MainMenuHandler::OpenShopPanelFromNoBalls() {
  design("Zero ball Shop 71");
  BallsCounterSet();
  forward(&PlayStops::setZeroBalls, false);
  if (Hud* h = panel<Hud>()) h->hidePlayControls();
  // Set before the shop opens, since shopClosed reads it to learn that the player came from the
  // out-of-balls panel.
  NoBallShop = true;
  showChallengeMenuOrMain();
  OpenShopPanel();
}

// Giving up serves both variants, so it hides the ordinary panel and the follow-us panel alike.
// Unlike the claim and the video rewards, it leaves the kick area off.
void MainMenuHandler::NoBuyBalls() {
  SetCameraEffectsOff();
  forward(&Hud::setKickArea, false);
  // Cleared so that a later close of the shop is not taken for a return to the out-of-balls panel.
  NoBallShop = false;
  if (FootBallHandler* b = ball()) b->NoBallBuy();
  if (PlayStops* s = panel<PlayStops>()) {
    s->setZeroBalls(false);
    setShown(s->ZeroBallsInstaPanel, false);
  }
  if (Hud* h = panel<Hud>()) h->hidePlayControls();
  resumeTimeScale();
}

// ---- the follow-us variant

void MainMenuHandler::OpenZeroBallsInstaPanel() {
  world().setTimeScale(0.0);
  if (PlayStops* s = panel<PlayStops>()) {
    if (engine::Object* bar = s->ZeroBallsInstaProgress.get())
      if (auto* p = bar->get<ProgressBarHandler>()) p->CurrentMapNumber = ball() ? ball()->MapNumber : 0;
    setShown(s->ZeroBallsInstaPanel, true);
  }
  SetCameraEffectsOn();
  hideStopControls();
}

void MainMenuHandler::GoToInstagramFinalPanel() {
  world().services().device->openUri(world().services().settings->text("social.page_url"));
}

void MainMenuHandler::GoToInstagramBtn() {
  GoToInstagramFinalPanel();
  // On the real clock, because OpenZeroBallsInstaPanel has stopped game time and the claim is what
  // starts it again.
  invokeRealtime(kInstaClaimDelay, [this] { InstaClaimed(); });
}

void MainMenuHandler::InstaClaimed() {
  prefs().set(keys::InstaClaim, 1);
  addBalls(*world().services().prefs, kInstaBalls, integrityOffset());
  SetCameraEffectsOff();
  if (PlayStops* s = panel<PlayStops>()) {
    setShown(s->ZeroBallsInstaPanel, false);
    s->setZeroBalls(false);
  }
  forward(&Hud::setKickArea, true);
  SetInGameSpecialBtn();
  NoBallShop = false;
  if (Hud* h = panel<Hud>()) {
    // This text repeats kInstaBalls by hand, so the two must be changed together.
    h->VideoBallRewardText.with([](engine::ui::TextLabel& l) { l.text = "20"; });
    setShown(h->VideoBallRewardUi, true);
  }
  design("Zero_Ball:InstaPanel:Claim");
  BallsCounterSet();
  resumeTimeScale();
  // The balls are already in, so this timer only hides the reward, unlike VideoBallUiOff. The Hud
  // is looked up again when it fires rather than kept as a pointer through the wait.
  invokeRealtime(kMedalClaimDoneSeconds, [this] {
    if (Hud* h = panel<Hud>()) setShown(h->VideoBallRewardUi, false);
  });
}

// ---- the skip offer

void MainMenuHandler::OpenSkipPanel() {
  world().setTimeScale(0.0);
  prefs().set(keys::LossCountSkip, 0);
  // The out-of-balls panel is put away first, so the two stops never lie over each other.
  forward(&PlayStops::setZeroBalls, false);
  SetCameraEffectsOn();
  hideStopControls();
  if (PlayStops* s = panel<PlayStops>()) {
    s->SkipShoesText.with([&](engine::ui::TextLabel& l) {
      // A stored count below zero is shown as 0, which agrees with skipLevel treating 0 and less
      // as having no shoes.
      l.text = base::persianDigits(std::to_string(std::max(0, prefs().get(keys::GoldenShoes))));
    });
    s->setSkip(true);
  }
  design("Skip panel 71");
}

// Pays one golden shoe to pass the level, or leads to the shop when there is none. The offer is
// closed and the kick area restored before that choice, so both ways start from the same state.
void MainMenuHandler::skipLevel() {
  Prefs p = prefs();
  forward(&PlayStops::setSkip, false);
  BallsCounterSet();
  SetCameraEffectsOff();
  forward(&Hud::setKickArea, true);
  if (p.get(keys::GoldenShoes) <= 0) {
    // Tells shopClosed to bring the skip offer back, so a player who has just bought shoes can use
    // them.
    OpenShopBySkip = true;
    showChallengeMenuOrMain();
    OpenShopPanel();
    design("Skip Shop 71");
    return;
  }
  // The shoe is taken before the ball moves on: with 3 shoes, 2 remain when goalAction runs.
  p.set(keys::GoldenShoes, p.get(keys::GoldenShoes) - 1);
  resumeTimeScale();
  if (FootBallHandler* b = ball()) {
    b->goalAction();
    b->RePosition();
    b->SeasonProgress();
  }
  design("Skip Done 71");
}

void MainMenuHandler::noSkip() {
  forward(&PlayStops::setSkip, false);
  BallsCounterSet();
  SetCameraEffectsOff();
  forward(&Hud::setKickArea, true);
  SetInGameSpecialBtn();
  design("No Skip 71");
  CloseMainMenuPanel();
}

// The shop's close: after a skip without shoes the skip offer comes back.
// After the shop opened from the out-of-balls panel, the menu's close rule brings that back.
void MainMenuHandler::shopClosed() {
  // Tested first, so the skip offer wins if both flags are set. The flag is cleared before
  // anything reopens, so the next close of the shop does not repeat the offer.
  if (OpenShopBySkip) {
    OpenShopBySkip = false;
    CloseMainMenuPanel();
    // Comes after the menu's close so that the offer's own settings, stopped time and hidden
    // controls, are the last to be applied.
    OpenSkipPanel();
  } else if (NoBallShop) {
    // NoBallShop is left set here, because the menu's close still depends on it; NoBuyBalls and
    // InstaClaimed clear it.
    CloseMainMenuPanel();
  }
}

// ---- the tournament prize

void MainMenuHandler::TournamentDoubleRewardVideoRequest() {
  requestVideo("TourReward");
}

// A completed video doubles the tournament report's prize and claims it.
void MainMenuHandler::TournamentVideoDoubleReward() {
  // The loading card goes away even when there is no report to claim.
  forward(&ConnectionPanel::hideLoading);
  if (tournamentRewardReport* report = tournamentReport(world())) report->doubleAndClaim();
}

}  // namespace vandrel::game
