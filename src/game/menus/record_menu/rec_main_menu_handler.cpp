/*
 * Runs the record scenes' menu by switching panels on and off, while EscCurrentObj remembers what
 * the next Back press acts on. onStart() finds the ball and picks the opening panel; the ways into
 * a run meet in startRun(), which hands the ball its spare balls and shows the play controls.
 * After the run OpenZeroBallsPanel() shows the result, and StartAgainBtn() stores a new best and
 * loads the scene afresh. Pausing sets the world's time scale to 0, so a path that resumes play
 * has to set it back to 1.
 */
#include "game/menus/record_menu/rec_main_menu_handler.hpp"

#include <cmath>
#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layers.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/menus/menu_effects.hpp"
#include "game/net/net_handler.hpp"
#include "game/play/play_links.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_links.hpp"
#include "game/record/record_scene_keys.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
constexpr double kConnectionCheckEvery = 2.0;
constexpr double kFirstConnectionCheck = 0.1;
constexpr double kHidePlayControlsAfter = 0.05;

// Clamps at 0 because the shop label passes the stock minus one: a stock of 0 arrives as -1 and
// shows as 0.
std::string shownCount(int value) {
  return base::persianDigits(std::to_string(value < 0 ? 0 : value));
}
}  // namespace

// ---- helpers

RecFootballHandler* RecMainMenuHandler::ball() const {
  engine::Object* o = SoccerBall.get();
  return o ? o->get<RecFootballHandler>() : nullptr;
}

void RecMainMenuHandler::show(const ObjectRef& o, bool on) {
  o.with([on](engine::Object& target) { target.setActive(on); });
}

// Asks for the state in the hierarchy, so a panel that is on under a hidden parent counts as not
// shown.
bool RecMainMenuHandler::shown(const ObjectRef& o) {
  return o.get() && o.get()->activeInHierarchy();
}

bool RecMainMenuHandler::cup() const {
  return record::isCup(world());
}

void RecMainMenuHandler::design(const std::string& id) {
  world().services().analytics->designEvent(id);
}

void RecMainMenuHandler::tapSound() {
  if (TapAudioEffect) world().instantiate(TapAudioEffect, "TapAudioEffect");
}

void RecMainMenuHandler::cameraEffects(bool on) {
  // The panel is handed over only while it shows, so callers that pause must show MainMenuPanel
  // before they call this.
  if (on)
    menu_effects::on(world(), shown(MainMenuPanel) ? MainMenuPanel.get() : nullptr);
  else
    menu_effects::off(world());
}

void RecMainMenuHandler::showCurrentScore() {
  RecFootballHandler* b = ball();
  if (engine::ui::TextLabel* text = currentRecord.get())
    text->text = base::persianDigits(std::to_string(b ? b->roundedRecord() : 0));
}

// ---- first frame and every frame

void RecMainMenuHandler::onStart() {
  if (engine::Object* holder = world().findWithTag("Ad"))
    if (auto* router = holder->get<AdAdmin>()) {
      // The router lives on another object and gets this scene's panels here, so that it can show
      // and hide them.
      router->NoInternet = NoInternetPanel;
      router->LoadingPanel = VideoLoadingPanel;
      router->QuarnelAd = QuarnelAd;
    }
  menu_effects::ensureOnCamera(world());
  // The canvas's layers take the Back key first (the loading and no-internet panels close on it);
  // with none open, `EscCurrentObj` says what the key does. The cup scene leaves the key alone.
  if (auto* layers = object().get<engine::ui::Layers>()) {
    if (cup())
      layers->setEnabled(false);
    else
      layers->nothingOpen.add(*this, [this] { escape(); });
  }
  // The first Back press opens the leaderboard; from there the key switches between it and the
  // start panel.
  EscCurrentObj = leaderbord;
  CameraBlur = CameraGrayscale = false;
  // Has to come before BallsCounterSet() below, which reaches the ball through this handle and
  // writes nothing without it.
  SoccerBall = world().find("Soccer Ball");
  // Pause and the lost-connection panel stop time, and StartAgainBtn() can load the scene from
  // such a state, so each start sets time running.
  world().setTimeScale(1.0);
  Prefs prefs(world());
  if (engine::ui::TextLabel* text = ShopPanelBalls.get()) text->text = shownCount(prefs.get(keys::Balls) - 1);
  BallsCounterSet();
  if (engine::ui::TextLabel* text = MainMenuBestScore.get())
    text->text = base::persianDigits(std::to_string(prefs.get(record::bestScoreKey(world()))));
  if (!cup()) {
    // No end time is known until the server has named a tournament.
    endtime.reset();
    // A stored text that does not parse leaves endtime empty, and onUpdate() then skips the
    // deadline check.
    if (auto seconds = base::parseInteger(prefs.get(keys::finish_timestamp)))
      endtime = base::localFromUnix(*seconds);
    OpenStartAgainPanel();
    invoke(kHidePlayControlsAfter, [this] {
      show(MenuBtn, false);
      show(ingamepanel, false);
    });
  } else {
    // The cup opens on its own panel.
    show(StartAgainPanel, false);
    show(CupPanel, true);
    show(ShootTouch, false);
    invoke(kHidePlayControlsAfter, [this] {
      show(MenuBtn, false);
      show(ingamepanel, false);
    });
  }
  // Until the first check runs, internetconnection keeps its initial true, so no warning shows at
  // the start.
  invokeRepeating(kFirstConnectionCheck, kConnectionCheckEvery,
                  [this] { internetconnection = world().services().reachability->isReachable(); });
}

void RecMainMenuHandler::onUpdate() {
  if (internetconnection) {
    // Each connected frame refills the whole allowance, so short outages do not add up: two of 3
    // seconds never reach the 5-second limit.
    internetlosttime = kLostInternetSeconds;
    show(lostInternetPanel, false);
    show(lostInternetwarning, false);
    showinternetpanel = false;
  } else {
    show(lostInternetwarning, true);
    internetlosttime -= static_cast<float>(world().time().deltaTime);
    // The flag opens the panel once per outage. After the player closes it the countdown stays
    // below zero, and without the flag the next frame would open it and stop time again.
    if (internetlosttime <= 0.0f && !showinternetpanel) {
      show(lostInternetPanel, true);
      EscCurrentObj = lostInternetPanel;
      showinternetpanel = true;
      world().setTimeScale(0.0);
    }
  }
  if (!cup() && endtime) {
    // The end and the present both pass through localFromUnix, so the difference is taken between
    // times of the same kind.
    base::TimeSpan left =
        *endtime -
        base::localFromUnix(world().services().clock->nowUnixSeconds()).value_or(base::LocalDateTime{0});
    if (base::deadlinePassed(left)) show(tournomentend, true);
  }
  if (shown(ShopPanel))
    if (engine::ui::TextLabel* text = ShopPanelBalls.get())
      text->text = shownCount(Prefs(world()).get(keys::Balls) - 1);
}

// Treats EscCurrentObj as the state of the Back key: each branch acts on the object it names and
// leaves behind the object for the next press. During a run it alternates between MainMenuPanel,
// meaning the press pauses, and EmptyForEsc, meaning it resumes.
void RecMainMenuHandler::escape() {
  // These two panels lie over the rest, so they use up the press and EscCurrentObj keeps its value
  // for the next one.
  if (shown(VideoLoadingPanel) || shown(NoInternetPanel)) {
    show(VideoLoadingPanel, false);
    show(NoInternetPanel, false);
    return;
  }
  tapSound();
  engine::Object* at = EscCurrentObj.get();
  if (!at) return;
  // An unset handle gives null, which cannot equal `at` after the check above, so panels a scene
  // does not have match nothing.
  auto is = [at](const ObjectRef& o) { return o.get() == at; };
  if (is(ZeroBallsPanel)) {
    StartAgainBtn();
  } else if (is(leaderbord)) {
    OpenLearderbord();
    EscCurrentObj = startpanel;
  } else if (is(startpanel) || is(HelpPanel) || is(NoBallPanel) || is(ProfilePanel)) {
    BackToStartPanel();
  } else if (is(MainMenuPanel)) {
    showCurrentScore();
    show(MainMenuPanel, true);
    cameraEffects(true);
    show(MenuBtn, false);
    world().setTimeScale(0.0);
    EscCurrentObj = EmptyForEsc;
  } else if (is(EmptyForEsc)) {
    showCurrentScore();
    cameraEffects(false);
    show(MenuBtn, true);
    show(MainMenuPanel, false);
    world().setTimeScale(1.0);
    EscCurrentObj = MainMenuPanel;
  } else if (is(lostInternetPanel)) {
    LostInternetPanelBtn();
    // Time runs again after the panel is closed, so the next press is the one that pauses.
    EscCurrentObj = MainMenuPanel;
  } else if (is(ShopPanel)) {
    CloseShopPanel();
    show(NoBallPanel, false);
    show(StartAgainPanel, true);
  }
}

// ---- the counter and the kick

void RecMainMenuHandler::BallsCounterSet() {
  RecFootballHandler* b = ball();
  // Without a label or a ball the old text stays.
  if (engine::ui::TextLabel* text = BallsCounter.get(); text && b) text->text = shownCount(b->RecBall);
}

void RecMainMenuHandler::ShootTapBtn() {
  if (RecFootballHandler* b = ball()) b->ShootTap();
}

// ---- starting a run

void RecMainMenuHandler::startRun(int balls, const char* mode) {
  // The common end of every way into a run: closes the opening panels, brings up the tap area and
  // controls, and sets Back to pause.
  show(StartAgainPanel, false);
  show(CupPanel, false);
  show(ShootTouch, true);
  show(ingamepanel, true);
  show(MenuBtn, true);
  // The ball gets its count first, because BallsCounterSet() reads it back from there.
  if (RecFootballHandler* b = ball()) b->RecBall = balls;
  BallsCounterSet();
  EscCurrentObj = MainMenuPanel;
  // A cup run passes null: it sends no entry event and leaves EntranceMode alone, which
  // OpenZeroBallsPanel() uses only outside the cup.
  if (mode) {
    EntranceMode = mode;
    design(std::string("Tournament:EnterMode:") + mode);
  }
}

void RecMainMenuHandler::StartWithBallBtn(int balls) {
  // The argument doubles as the choice of entry: 10 pays from the stock, 3 is free, and other
  // numbers do nothing.
  if (balls == kOwnBalls) {
    Prefs prefs(world());
    const int stock = prefs.get(keys::Balls);
    // The whole price must be there: a stock of 9 opens NoBallPanel with that number on it, while
    // a stock of 10 passes and leaves 0.
    if (stock < kOwnBalls) {
      show(NoBallPanel, true);
      if (engine::ui::TextLabel* text = BallCunterNoBallPanel.get())
        text->text = base::persianDigits(std::to_string(stock));
      EscCurrentObj = NoBallPanel;
      return;
    }
    // The price is taken before the run starts, so 14 balls become 4 while the ball receives its
    // 10.
    game::writeBalls(prefs.store(), stock - kOwnBalls,
                     static_cast<std::int32_t>(world().services().settings->integer("integrity.offset")));
    startRun(kOwnBalls, "SelfBalls");
  } else if (balls == kFreeBalls) {
    startRun(kFreeBalls, "FreeBalls");
  }
}

void RecMainMenuHandler::StartCupRun() {
  startRun(kCupBalls, nullptr);
}

void RecMainMenuHandler::StartWithVideo() {
  // Looks for the first component that implements RewardedVideoLink, whatever its class, so the
  // menu depends on the interface alone.
  if (engine::Object* router = world().findWithTag("Ad"))
    for (auto& c : router->components())
      if (auto* link = dynamic_cast<RewardedVideoLink*>(c.get())) return link->showVideo("TourStart");
}

void RecMainMenuHandler::TournamentVideoResult() {
  // The loading panel and the house ad are both put away, whichever of them was up, before play
  // begins.
  show(VideoLoadingPanel, false);
  show(QuarnelAd, false);
  cameraEffects(false);
  startRun(kVideoBalls, "VideoBalls");
}

void RecMainMenuHandler::StartWithQuarnelAd() {
  show(QuarnelAd, true);
  // escape() has no branch for this panel, so Back does not close the ad; CloseQuarnelAd() does.
  EscCurrentObj = QuarnelAd;
}

void RecMainMenuHandler::CloseQuarnelAd() {
  show(QuarnelAd, false);
  if (engine::Object* holder = world().findWithTag("Ad"))
    if (auto* router = holder->get<AdAdmin>()) router->SetResult();
}

// ---- the end of a run and starting again

void RecMainMenuHandler::OpenZeroBallsPanel() {
  show(ZeroBallsPanel, true);
  cameraEffects(true);
  show(ShootTouch, false);
  show(MenuBtn, false);
  show(ingamepanel, false);
  // Back on the result does the same as its restart button.
  EscCurrentObj = ZeroBallsPanel;
  RecFootballHandler* b = ball();
  Prefs prefs(world());
  // The stored best is still the one from before this run, since StartAgainBtn() is what writes a
  // new one.
  if (engine::ui::TextLabel* text = BestRecord.get())
    text->text = base::persianDigits(std::to_string(prefs.get(record::bestScoreKey(world()))));
  if (engine::ui::TextLabel* text = Record.get())
    text->text = base::persianDigits(std::to_string(b ? b->roundedRecord() : 0));
  if (!cup()) {
    // Groups the record into bands of 100 for the events: 734.6 gives floor(7.346) = 7, so a is
    // 700 and the band "700-800". A record of exactly 800 falls into "800-900".
    const long long a = static_cast<long long>(std::floor((b ? b->Record : 0.0f) / 100.0f)) * 100;
    const std::string band = std::to_string(a) + "-" + std::to_string(a + 100);
    design("Tournament:RecordAll:" + band);
    design("Tournament:RecordMode:" + EntranceMode + ":" + band);
  }
  prefs.add(keys::RecordTryCount, 1);
  // Read after the increment, so this run is counted; the event goes out at 5, 10, 15 and so on.
  const int tries = prefs.get(keys::RecordTryCount);
  if (tries % 5 == 0) design("Tournament:TryCount:" + std::to_string(tries));
}

void RecMainMenuHandler::StartAgainBtn() {
  if (!world().services().reachability->isReachable()) {
    world().loadScene(0);
    return;
  }
  if (RecFootballHandler* b = ball()) {
    Prefs prefs(world());
    const auto& bestKey = record::bestScoreKey(world());
    // Strictly greater, so a run that only equals the stored best is neither written nor
    // submitted.
    if (b->Record > static_cast<float>(prefs.get(bestKey))) {
      prefs.set(bestKey, b->roundedRecord());
      submitRecordScore(world(), cup(), b->Record);
    }
  }
  // Loading the active scene again starts a new menu, whose onStart() sets panels, counter and
  // time scale from the beginning.
  world().loadScene(world().activeSceneIndex());
}

void RecMainMenuHandler::mainmenu() {
  world().loadScene(0);
}

// ---- pause

void RecMainMenuHandler::OpenMainMenuPanelBtn() {
  showCurrentScore();
  Prefs prefs(world());
  const int balls = prefs.get(keys::Balls);
  // With no balls, or with one while LostBall is 1, the pause does not open; only the score text
  // has been refreshed by then.
  if (balls == 0 || (balls == 1 && prefs.get(keys::LostBall) == 1)) return;
  world().setTimeScale(0.0);
  show(MainMenuPanel, true);
  show(MenuBtn, false);
  show(ingamepanel, false);
  if (prefs.get(keys::NewItem) != 0) prefs.set(keys::NewItem, 0);
  cameraEffects(true);
  EscCurrentObj = EmptyForEsc;
}

void RecMainMenuHandler::CloseMainMenuPanel() {
  // The shop can be open over the pause menu, so resuming closes both and redraws the counter.
  world().setTimeScale(1.0);
  show(MenuBtn, true);
  show(ingamepanel, true);
  show(ShopPanel, false);
  show(MainMenuPanel, false);
  EscCurrentObj = MainMenuPanel;
  BallsCounterSet();
  tapSound();
  cameraEffects(false);
}

// ---- leaderboard and the other panels

void RecMainMenuHandler::OpenLearderbord() {
  EscCurrentObj = startpanel;
  show(MainMenuPanel, false);
  show(startpanel, false);
  show(leaderbord, true);
  // The tournament's status and leaderboard come from the server client; until it answers the
  // view shows the names stored from the last answer.
  Prefs prefs(world());
  const bool tournament = record::isTournament(world());
  engine::Object* client = world().find("gamemanager/NetHandler");
  // The handler stays null for the cup or without a client object; the stored names below then
  // stand alone.
  if (auto* handler = client && tournament ? client->get<net::NetHandler>() : nullptr) {
    handler->turnomentstatus();
    handler->GetTournomentLeaderbord();
  }
  // The cup keeps its three names under keys of its own, so the two leaderboards do not overwrite
  // each other. The order matches LeaderNames.
  const Key<std::string>* names[3] = {tournament ? &keys::RecOneRank : &keys::CupRecOneRank,
                                      tournament ? &keys::RecTwoRank : &keys::CupRecTwoRank,
                                      tournament ? &keys::RecThreeRank : &keys::CupRecThreeRank};
  for (std::size_t i = 0; i < 3; ++i)
    if (engine::ui::TextLabel* text = LeaderNames[i].get()) {
      const std::string name = prefs.get(*names[i]);
      text->text = base::persianDigits(std::to_string(i + 1)) + ". " + (name.empty() ? "—" : name);
    }
  show(buyball, false);
  show(ShowTorBall, true);
}

void RecMainMenuHandler::OpenStartAgainPanel() {
  show(StartAgainPanel, true);
  if (shown(MainMenuPanel)) show(MenuBtn, false);
  show(ShootTouch, false);
}

void RecMainMenuHandler::BackToStartPanel() {
  show(startpanel, true);
  // Hides all four without asking which is open, so one method serves as the way back from each.
  for (const ObjectRef* panel : {&leaderbord, &HelpPanel, &NoBallPanel, &ProfilePanel}) show(*panel, false);
  EscCurrentObj = leaderbord;
}

void RecMainMenuHandler::OpenHelpPanel() {
  show(HelpPanel, true);
  EscCurrentObj = HelpPanel;
}

void RecMainMenuHandler::OpenProfile() {
  // The player's profile comes from the server client; its card stands in until then.
  show(ProfilePanel, true);
  EscCurrentObj = ProfilePanel;
}

void RecMainMenuHandler::OpenShopPanel() {
  // The Google Play build sells nothing outside Iran.
  engine::Object* manager = world().find("gamemanager");
  engine::Object* client = manager && manager->childCount() ? manager->child(0) : nullptr;
  auto* handler = client ? client->get<net::NetHandler>() : nullptr;
  // Decided before anything changes, so a refusal leaves the panels and the Back key as they were.
  // Without a handler the shop opens whatever the country.
  if (handler && handler->GooglePlay && Prefs(world()).get(keys::country) != "Iran") return;
  EscCurrentObj = ShopPanel;
  show(StartAgainPanel, false);
  show(MenuBtn, false);
  show(NoBallPanel, false);
  if (cup()) show(CupPanel, false);
  show(ShowTorBall, false);
  show(ShopPanel, true);
  tapSound();
}

void RecMainMenuHandler::CloseShopPanel() {
  show(MenuBtn, false);
  show(ingamepanel, false);
  show(ShopPanel, false);
  if (!cup()) {
    // The view that was under the shop is still active, so Back is set to what it does there: from
    // the leaderboard to the start panel, and the reverse.
    if (shown(leaderbord))
      EscCurrentObj = startpanel;
    else if (shown(startpanel))
      EscCurrentObj = leaderbord;
    OpenStartAgainPanel();
  } else {
    show(CupPanel, true);
  }
  tapSound();
  BallsCounterSet();
}

void RecMainMenuHandler::gift_req() {
  // The gift-code request belongs to the server client; the entry is cleared either way.
  if (engine::ui::TextLabel* text = giftcode.get()) text->text.clear();
}

void RecMainMenuHandler::CloseNoInternetPanel() {
  show(NoInternetPanel, false);
  show(VideoLoadingPanel, false);
}

void RecMainMenuHandler::LostInternetPanelBtn() {
  show(lostInternetPanel, false);
  // Undoes the stop made in onUpdate(). showinternetpanel stays set, so the panel keeps away until
  // the connection has returned and dropped again.
  world().setTimeScale(1.0);
}

}  // namespace vandrel::game
