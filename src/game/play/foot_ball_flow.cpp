// The flow half of the ball controller: scene start, the map switch, the reposition, the attempt
// start with its ball charge, the goal, the crash and the season end.

#include <algorithm>
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "game/play/dressing/camera_handler.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"
#include "game/state/integrity.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
constexpr double kReadyDelay = 0.5;
constexpr double kCrashReposDelay = 1.2;
constexpr double kNextSeasonDelay = 2.7;
constexpr double kChestPanelDelay = 1.5;
constexpr double kReloadDelay = 2.3;
constexpr double kRestartDelay = 4.0;
constexpr double kChestBallDelay = 1.0;
constexpr double kLossCaptionSeconds = 1.5;
// The season end: the progress bar fills its ten maps, stays a moment full, then gives way to the
// season-end caption, which the chest or the next season follows.
constexpr double kSeasonBarSeconds = 1.8;

// The band leaves a stopped clock at 0 and normal speed at 1 alone, so ending slow motion doesn't
// undo a pause.
bool slowMotionScale(double scale) {
  return scale >= 0.4 && scale <= 0.7;
}

// Finds the first component that implements Link by a dynamic cast. A null object gives null, so
// callers can pass an optional object straight in.
template <typename Link>
Link* linkOn(const engine::Object* o) {
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (auto* link = dynamic_cast<Link*>(c.get())) return link;
  return nullptr;
}

}  // namespace

// ---- small helpers

Prefs FootBallHandler::prefs() const {
  return Prefs(world());
}

static std::int32_t integrityOffset(engine::World& world) {
  return static_cast<std::int32_t>(world.services().settings->integer("integrity.offset"));
}
// Ball counts are written through here rather than by a plain prefs().set, so that the integrity
// offset goes along with the value; writeBestLevel does the same for the best level.
void FootBallHandler::writeBalls(int balls) {
  game::writeBalls(*world().services().prefs, balls, integrityOffset(world()));
}
void FootBallHandler::writeBestLevel(int level) {
  game::writeBestLevel(*world().services().prefs, level, integrityOffset(world()));
}

// Numbers levels across seasons of ten: map 4 of season 3 gives 4 + 30 - 10 = 24. After a season's
// tenth goal MapNumber is 10, and season 3 gives 30, the same index as map 0 of season 4.
int FootBallHandler::levelIndex() const {
  return MapNumber + 10 * prefs().get(keys::Season) - 10;
}

ChallengeLink* FootBallHandler::challenge() const {
  return ch.get() ? dynamic_cast<ChallengeLink*>(ch.get()) : nullptr;
}

// True implies that challenge() is not null, which is why goalAction and NextSeason use the link
// without another check.
bool FootBallHandler::challengeRunning() const {
  ChallengeLink* c = challenge();
  return world().find("gamemanager") && c && c->ChallengeStatus();
}

engine::RigidBody* FootBallHandler::body() const {
  return object().get<engine::RigidBody>();
}

void FootBallHandler::returnTimeScaleFromSlowMotion() {
  if (slowMotionScale(world().timeScale())) world().setTimeScale(1.0);
}

// Null when the scene has no tagged camera or the camera has no handler; the setters below then do
// nothing.
static play::CameraHandler* follower(engine::World& world) {
  engine::Object* camera = world.findWithTag("MainCamera");
  return camera ? camera->get<play::CameraHandler>() : nullptr;
}
void FootBallHandler::setCameraFollow(bool follow) {
  if (auto* cam = follower(world())) cam->Lerp = follow;
}
void FootBallHandler::setCameraFollowSpeed(float speed) {
  if (auto* cam = follower(world())) cam->LerpSpeed = speed;
}

void FootBallHandler::destroyTrail() {
  CurrentTrail.with([this](engine::Object& t) { world().destroy(t); });
  // Several steps of one attempt call this, so the reference is emptied for the next caller.
  CurrentTrail.reset();
}

void FootBallHandler::hideUi(const ObjectRef& ui) {
  ui.with([](engine::Object& o) { o.setActive(false); });
}
void FootBallHandler::showUi(const ObjectRef& ui) {
  ui.with([](engine::Object& o) { o.setActive(true); });
}

void FootBallHandler::showCaption(const ObjectRef& ui) {
  const ObjectRef* ranked[] = {&EndSeasonUI, &GoalUI, &LostBallUI, &ShootUI, &SeasonProgressUI};
  bool below = false;
  for (const ObjectRef* caption : ranked) {
    if (caption->get() == ui.get()) {
      below = true;
      continue;
    }
    engine::Object* o = caption->get();
    if (!o) continue;
    if (!below && o->activeSelf()) return;  // a caption above it is up
    if (below) o->setActive(false);
  }
  showUi(ui);
}

bool FootBallHandler::attemptCostsABall() const {
  Prefs prefs = this->prefs();
  int best = prefs.get(keys::BestLevel);
  return !GoalDone && !Bonus && levelIndex() == best && best != 0 && prefs.get(keys::Balls) > 0 &&
         prefs.get(keys::SpecialBall02) != 2;
}

void FootBallHandler::showLoss() {
  engine::Object* caption = LostBallUI.get();
  if (!caption || GoalDone) return;
  if (engine::Object* text = caption->findChild(caption->name() + "Text"))
    if (auto* label = text->get<engine::ui::TextLabel>())
      label->text = attemptCostsABall() ? "یک توپ از دست رفت!" : "دوباره امتحان کن!";
  showCaption(LostBallUI);
  invoke(kLossCaptionSeconds, [this] { hideUi(LostBallUI); });
}

void FootBallHandler::showSeasonEnd() {
  hideUi(GoalUI);
  showCaption(SeasonProgressUI);
  if (auto* bar = linkOn<ProgressBarLink>(SeasonProgressUI.get())) bar->setProgress(MapNumber);
  invoke(kSeasonBarSeconds, [this] {
    hideUi(SeasonProgressUI);
    showCaption(EndSeasonUI);
    if (prefs().get(keys::BallChest) <= 0)
      invoke(kNextSeasonDelay, [this] { NextSeason(); });
    else
      invoke(kChestPanelDelay, [this] { openChestPanel(); });
  });
}

engine::Object* FootBallHandler::spawn(const engine::Template& t, const std::string& name,
                                       const glm::vec3& at, engine::Object* parent) {
  // An effect with no template set is left out, so callers must allow for null.
  if (!t) return nullptr;
  return &world().instantiate(t, name, at, glm::quat(1, 0, 0, 0), parent);
}

// ---- scene start

void FootBallHandler::onStart() {
  // Prepares the scene in a fixed order: the flags and the map number must be set before
  // MapHandler and RePosition, which read them. RePosition then queues Ready, which opens the
  // first attempt.
  engine::Object* manager = world().find("gamemanager");
  ch.reset();
  if (manager)
    if (auto* link = linkOn<ChallengeLink>(manager)) ch = dynamic_cast<engine::Component*>(link);

  Prefs prefs = this->prefs();
  if (manager && !test && !prefs.get(keys::Token).empty()) {
    int last = prefs.get(keys::last_bestlevel), best = prefs.get(keys::BestLevel);
    // Game data goes out when the best level differs from the last recorded one, or when the last
    // season is complete: with a MaxSeason of 5, at a best level of 50.
    if (last != best || best == 10 * prefs.get(keys::MaxSeason))
      if (auto* net = linkOn<GameDataLink>(manager->childCount() ? manager->child(0) : nullptr))
        net->setGameData();
  }
  if (!prefs.has(keys::LossCountSkip)) prefs.set(keys::LossCountSkip, 0);

  // Kept in a member because Ready clears the preference; FinishBonusLevel still needs the answer
  // later in this scene.
  BonusDaily = prefs.get(keys::BonusDaily) > 0;
  BonusCounter = 0;
  GoalRewardBalls = prefs.get(keys::RewardBalls);
  ReposTimer = DefaultTimer;

  if (auto* mesh = object().get<engine::MeshRenderer>()) mesh->setEnabled(false);

  releaseBonus = LoseDone = RePosCalled = SeasonEnd = noBallBuybool = generateAgent = false;
  GoalDone = true;  // the first attempt start charges nothing

  // The menu panel may be built hidden; it is found either way.
  MainMenu.reset();
  // Returning false once the panel is found ends the search.
  world().visit(
      [this](engine::Object& o) {
        if (o.name() == "MainMenuPanel") MainMenu = &o;
        return MainMenu.empty();
      },
      true);
  // Worked out before FirstStart is raised below, so the greeting shows while the count is still 0
  // and not on the next scene start.
  bool greet = prefs.get(keys::FirstStart) == 0 && prefs.get(keys::Tutorial) != 0 && !Bonus;
  if (engine::Object* menu = MainMenu.get()) {
    menu->setActive(greet);
    if (greet) signals.greetingShown();
  }
  if (!Bonus) prefs.add(keys::FirstStart, 1);

  for (auto& map : Maps) hideUi(map);
  // The inner max keeps the upper bound at 0 when there are no maps; std::clamp needs its bounds
  // in order.
  MapNumber = std::clamp(prefs.get(keys::LoadLevelNumber), 0, std::max(0, static_cast<int>(Maps.size()) - 1));
  // The camera holds still while the ball is moved to its start; Ready turns following on again.
  setCameraFollow(false);
  MapHandler();
  // No attempt has been played yet. MapNumber is at least 0, so -1 can't match it and the
  // RePosition below reports no loss to a running challenge.
  TempMapNumber = -1;
  RePosition();
  lastShoot = false;
  endShooting = false;
}

// Keeps the current map and the next one visible and drops the one behind: map 4 hides 3 and shows
// 4 and 5. Map 9 shows only itself. Indices outside Maps give an empty reference.
void FootBallHandler::MapHandler() {
  if (Bonus) return;
  auto map = [this](int i) -> ObjectRef {
    return i >= 0 && i < static_cast<int>(Maps.size()) ? Maps[static_cast<std::size_t>(i)] : ObjectRef();
  };
  if (MapNumber > 0) hideUi(map(MapNumber - 1));
  showUi(map(MapNumber));
  if (MapNumber <= 8) showUi(map(MapNumber + 1));
}

// ---- reposition and attempt start

void FootBallHandler::DelayCheckLose() {
  // Ready stores the map each attempt began on. A goal has raised MapNumber since, so the numbers
  // differ and no loss is checked; after a miss or crash they are still equal.
  if (MapNumber != TempMapNumber) return;
  if (ChallengeLink* c = challenge()) {
    c->CheckLose(4);
    c->CheckLose(5);
  }
}

void FootBallHandler::RePosition() {
  if (challengeRunning()) DelayCheckLose();
  if (MapNumber == 0) prefs().set(keys::LossCountSkip, 0);
  returnTimeScaleFromSlowMotion();
  signals.uiEffectsOff();
  MedalGoalerRage = MedalDistanceCheck = MedalDistance = MedalEdge = MedalColumn = false;

  if (SeasonEnd) {
    showSeasonEnd();
    return;
  }

  generateAgent = true;
  destroyTrail();
  if (engine::RigidBody* b = body()) {
    b->setVelocity(glm::vec3(0.0f));
    b->setAngularVelocity(glm::vec3(0.0f));
  }
  ChangeBall();
  lastShoot = false;
  ShootForce = ShootForceStart;
  UpForce = UpForceStart;

  std::size_t start = Bonus ? 0 : static_cast<std::size_t>(std::max(0, MapNumber));
  if (start < MapStartpos.size())
    if (engine::Object* spot = MapStartpos[start].get()) {
      glm::vec3 at = spot->transform().position();
      if (engine::RigidBody* b = body())
        b->setPosition(at);
      else
        transform().setPosition(at);
    }
  setCameraFollowSpeed(0.05f);
  right = false;
  invoke(kReadyDelay, [this] { Ready(); });
}

void FootBallHandler::Ready() {
  Prefs prefs = this->prefs();
  TempMapNumber = MapNumber;
  if (prefs.get(keys::BonusDaily) > 0) prefs.set(keys::BonusDaily, 0);

  setCameraFollow(true);
  destroyTrail();
  if (engine::Object* t = spawn(Trail, "Trail", transform().position(), &object())) CurrentTrail = t;
  MapHandler();
  setCameraFollowSpeed(0.1f);
  hideUi(GoalUI);
  hideUi(ShootMedalUI);
  hideUi(ShootUI);

  int best = prefs.get(keys::BestLevel);
  // The last attempt's ball is charged and the kicked-ball flag cleared in one commit: a kill
  // between the two would charge it again at the next start.
  prefs.transaction([&] {
    if (!GoalDone && !Bonus && levelIndex() == best && best != 0) {
      if (attemptCostsABall()) writeBalls(prefs.get(keys::Balls) - 1);
      signals.ballsChanged();
    }
    prefs.set(keys::LostBall, 0);
  });
  GoalDone = LoseDone = endShooting = RePosCalled = generateAgent = false;

  int balls = prefs.get(keys::Balls);
  if (balls <= 0) {
    if (MapNumber > 0) {
      signals.outOfBalls();
      prefs.add(keys::ZeroBall, 1);
    } else if (!noBallBuybool) {
      signals.startAgainOffered();
    }
  } else if (prefs.get(keys::LossCountSkip) > 9 && best > 30) {
    signals.skipOffered();
  }

  if (levelIndex() >= best && !Bonus)
    world().services().analytics->progressionEvent(platform::ProgressionStatus::Start,
                                                   "Season " + std::to_string(prefs.get(keys::Season)),
                                                   "level " + std::to_string(best + 1));

  if (MapNumber == 0 && prefs.get(keys::Tutorial) == 0 && world().activeSceneName() != "Bonus")
    signals.tutorialStarts();

  isReady = true;
  if (!Bonus) {
    signals.attemptReady();
    return;
  }
  // Without the try panel the second attempt simply follows, so the level always comes to its end.
  BonusTryLink* tryPanel = world().findComponent<BonusTryLink>();
  if (BonusCounter == 1 && tryPanel) {
    signals.kickAreaShown(false);
    tryPanel->AfterFirstTry();
  } else if (BonusCounter > 1) {
    signals.kickAreaShown(false);
    FinishBonusLevel();
  }
  ++BonusCounter;
  hideUi(RewardBallUi);
}

// ---- goal

// A goal's writes (the level passed with its tag, the chest ball, the ball level, the spent special
// balls, the cleared counters) reach the disk in one commit.
void FootBallHandler::goalAction() {
  prefs().transaction([this] { scoreGoal(); });
}

void FootBallHandler::scoreGoal() {
  Prefs prefs = this->prefs();
  if (challengeRunning()) {
    ChallengeLink* c = challenge();
    c->ChallengeTypeCheck(4);
    if (!c->Crash()) c->ChallengeTypeCheck(5);
    c->setCrash(false);
  }
  prefs.set(keys::LostBall, 0);
  GoalDone = true;
  ++MapNumber;
  prefs.set(keys::LossCountSkip, 0);

  // A bonus-level goal never counts as a level passed: the bonus level lies outside the seasons.
  bool passesFrontier = !Bonus && prefs.get(keys::BestLevel) < levelIndex();
  if (passesFrontier) {
    for (const auto& key : {keys::SpecialBall01, keys::SpecialBall02, keys::SpecialBall03}) {
      if (prefs.get(key) != 2) continue;
      prefs.set(key, 3);
      if (key.name == keys::SpecialBall01.name) returnTimeScaleFromSlowMotion();
      if (key.name == keys::SpecialBall02.name) signals.shieldSpent();
    }
    signals.uiEffectsOff();
    if (world().find("gamemanager")) {
      // The goal's chest ball is stored with the goal; the chest shows it a moment later.
      prefs.add(keys::BallChest, 1);
      invoke(kChestBallDelay, [this] { AddChestBall(); });
      prefs.erase(keys::NextR);
      prefs.erase(keys::ShowAdsCount);
    }
  }
  if (MapNumber > 9 && !Bonus) SeasonEnd = true;

  destroyTrail();
  glm::vec3 at = transform().position();
  spawn(GoalParticle, "GoalParticle", at);
  if (GoalBallOff) {
    CurrentBall.with([this](engine::Object& skin) { world().destroy(skin); });
    CurrentBall.reset();
  }
  if (engine::Object* pos = WinParticlePos.get())
    spawn(WinParticle, "WinParticle", pos->transform().position());
  spawn(GoalCheer, "GoalCheer", at);
  // The confetti bursts in front of the camera, where the player sees it whatever the camera's way.
  glm::vec3 confettiAt = WinParticlePos.get() ? WinParticlePos.get()->transform().position() : at;
  for (std::size_t i = 0; i < GoalConfetti.size(); ++i)
    spawn(GoalConfetti[i], "GoalConfetti",
          confettiAt + glm::vec3(-1.2f + 1.2f * static_cast<float>(i), 1.0f, 0.0f));

  if (passesFrontier) {
    writeBestLevel(levelIndex());
    releaseBonus = true;
    world().services().analytics->progressionEvent(platform::ProgressionStatus::Complete,
                                                   "Season " + std::to_string(prefs.get(keys::Season)),
                                                   "level " + std::to_string(prefs.get(keys::BestLevel)));
  }
  if (prefs.get(keys::BestLevelBall) < prefs.get(keys::BestLevel)) {
    signals.ballLevelRaised();
    prefs.set(keys::BestLevelBall, prefs.get(keys::BestLevel));
  }
}

// The trick medals are chosen by the medals feature; until it is there, every goal ends plainly.
void FootBallHandler::MedalCheck() {
  ReposTimer = DefaultTimer;
  finishGoal(false);
}

void FootBallHandler::finishGoal(bool medalCounted) {
  ReposTimer = DefaultTimer + (medalCounted ? MedalTimer : 0.0f);
  hideUi(LostBallUI);  // a goal after a miss's caption: the goal is what happened
  showCaption(GoalUI);
  if (!RePosCalled) {
    RePosCalled = true;
    invoke(ReposTimer, [this] { RePosition(); });
  }
  // At the season end the reposition shows the progress as the first of its steps.
  if (!SeasonEnd) invoke(ReposTimer + ProgressTimer, [this] { SeasonProgress(); });
}

void FootBallHandler::SeasonProgress() {
  hideUi(GoalUI);  // the goal's moment is over: the progress takes its place
  showCaption(SeasonProgressUI);
  if (auto* bar = linkOn<ProgressBarLink>(SeasonProgressUI.get())) bar->setProgress(MapNumber);
}

bool FootBallHandler::goalCaptionShowing() const {
  return GoalUI.get() && GoalUI.get()->activeInHierarchy();
}

void FootBallHandler::GoalMedalUIPanel() {
  showUi(ShootMedalUI);
}

void FootBallHandler::GoalBallUiCall() {
  int best = prefs().get(keys::BestLevel);
  // After a goal the index equals the best level only if that goal reached the frontier; replays
  // of earlier levels fall below it.
  if (levelIndex() == best && best != 0) signals.goalBallWon();
}

void FootBallHandler::AddChestBall() {
  signals.chestBallAdded();
}

void FootBallHandler::GenerateMissedEffect() {
  // Tested when the delayed call runs, not at the touch, so a rebound into the goal makes no
  // sound.
  if (!GoalDone) spawn(MissedAudioEffect, "MissedAudioEffect", transform().position());
}

void FootBallHandler::ResumeTimeScale() {
  world().setTimeScale(1.0);
}

// ---- crash and hazard

void FootBallHandler::endAttemptByContact(const glm::vec4* tint) {
  signals.uiEffectsOff();
  showLoss();
  if (!lastShoot && CurrentBall.get()) {
    glm::vec3 at = transform().position();
    spawn(LoseSound, "LoseSound", at);
    spawn(LoseBall, "LoseBall", at);
    CurrentBall.with([this](engine::Object& skin) { world().destroy(skin); });
    CurrentBall.reset();
    destroyTrail();
  }
  returnTimeScaleFromSlowMotion();
  LoseDone = true;
  endShooting = true;
  if (engine::Object* effect = spawn(CrashParticle, "CrashParticle", transform().position()); effect && tint)
    if (effect->childCount())
      if (auto* particles = effect->child(0)->get<engine::ParticleEmitter>())
        particles->setStartColour(*tint);
  destroyTrail();
  if (!RePosCalled) {
    RePosCalled = true;
    invoke(kCrashReposDelay, [this] { RePosition(); });
  }
}

void FootBallHandler::crash(engine::Object& hit) {
  glm::vec4 tint(1.0f);
  if (auto* mesh = hit.get<engine::MeshRenderer>())
    tint = mesh->materialColour();
  else if (hit.childCount())
    if (auto* childMesh = hit.child(0)->get<engine::MeshRenderer>()) tint = childMesh->materialColour();
  endAttemptByContact(&tint);
  prefs().transaction([this] {
    prefs().set(keys::LostBall, 1);
    prefs().add(keys::LossCountSkip, 1);
  });
}

void FootBallHandler::CollideAndDestroy() {
  if (LoseDone) return;
  endAttemptByContact(nullptr);
  prefs().set(keys::LostBall, 1);
}

// ---- giving up, season end and next season

// Giving up the season's levels: the best level back to the season's start, the special balls and
// the map, in one commit.
void FootBallHandler::NoBallBuy() {
  prefs().transaction([this] { giveUpSeason(); });
  invoke(kReloadDelay, [this] { ReLoadScene(); });
}

void FootBallHandler::giveUpSeason() {
  Prefs prefs = this->prefs();
  noBallBuybool = true;
  int best = prefs.get(keys::BestLevel);
  writeBestLevel(std::max((best / 10) * 10, 10 * prefs.get(keys::Season) - 10));
  for (const auto& key : {keys::SpecialBall01, keys::SpecialBall02, keys::SpecialBall03})
    if (prefs.get(key) == 3) prefs.set(key, 1);
  MapNumber = 0;
  for (auto& map : Maps) hideUi(map);
  MapHandler();
  RePosition();
  prefs.set(keys::LoadLevelNumber, 0);
}

void FootBallHandler::ReLoadScene() {
  world().loadScene(prefs().get(keys::Season));
}

void FootBallHandler::openChestPanel() {
  // The chest panel calls NextSeason once the chest is taken or declined; with no chest panel in
  // the scene the season goes on at once rather than stopping here.
  bool opened = false;
  // A listener sets opened to true when it takes over; if none does, it stays false.
  signals.chestPanelAsked(opened);
  if (!opened) NextSeason();
}

void FootBallHandler::NextSeason() {
  Prefs prefs = this->prefs();
  if (challengeRunning()) {
    ChallengeLink* c = challenge();
    if (c->ChallengePassCount() < c->ChallengeNumber()) signals.challengeFailed();
    return;
  }
  // One past the last season is stored as it is: the game then starts over at season 1.
  const int next = prefs.get(keys::Season) + 1;
  if (next > prefs.get(keys::MaxSeason)) {
    prefs.set(keys::Season, next);
    signals.seasonsFinished();
    invoke(kRestartDelay, [this] { GameFinishedRestart(); });
    return;
  }
  // The next season, its first map and the special balls back in one commit.
  prefs.transaction([&] {
    prefs.set(keys::Season, next);
    prefs.set(keys::LoadLevelNumber, 0);
    if (releaseBonus)
      for (const auto& key : {keys::SpecialBall01, keys::SpecialBall02, keys::SpecialBall03})
        if (prefs.get(key) == 3) prefs.set(key, 1);
  });
  if (releaseBonus)
    world().loadScene("Bonus");
  else
    world().loadScene(next);
}

void FootBallHandler::GameFinishedRestart() {
  prefs().transaction([this] {
    prefs().set(keys::LoadLevelNumber, 0);
    prefs().set(keys::Season, 1);
  });
  world().loadScene(1);
}

}  // namespace vandrel::game
