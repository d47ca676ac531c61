/*
 * Runs the record ball through a cycle of attempts: RePosition puts it on the start spot, Ready
 * opens the attempt half a second later, and ShootTap kicks it. A goal, a crash, a fall or a final
 * kick that ran out of time leads to scheduleRePosition, whose RePosCalled flag lets one set-back
 * through per attempt. GoalDone carries the outcome into Ready, which spends a spare ball if it is
 * unset and ends the run when none is left. Meanwhile onUpdate raises the score from the camera's
 * position plus the distance the course was moved back.
 */
#include "game/record/rec_football_handler.hpp"

#include "base/numbers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "game/play/dressing/camera_handler.hpp"
#include "game/record/record_links.hpp"
#include "game/record/record_map_generator.hpp"
#include "game/record/record_scene_keys.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
constexpr double kMultiTouchGuard = 0.07;
constexpr double kMissedShotDelay = 1.6;
constexpr double kFallDelay = 1.0;
constexpr double kCrashReposDelay = 1.2;
constexpr double kReadyDelay = 0.5;
constexpr float kFallHeight = -1.0f;
// The camera's forward metres times this is the score.
constexpr double kScorePerMetre = 10.0 / 3.0;

// The band of time scales taken as slow motion, both ends included. A scale outside it, such as 0
// or 1, is left alone by returnTimeScaleFromSlowMotion.
bool slowMotionScale(double scale) {
  return scale >= 0.4 && scale <= 0.7;
}
}  // namespace

// ---- helpers

engine::RigidBody* RecFootballHandler::body() const {
  return object().get<engine::RigidBody>();
}

RecordMapGenerator* RecFootballHandler::generator() const {
  engine::Object* o = MapGenerator.get();
  return o ? o->get<RecordMapGenerator>() : nullptr;
}

RecordMenuLink* RecFootballHandler::menu() const {
  engine::Object* o = UiCanvas.get();
  // Falls back to the lookup by name when the handle gives nothing, and a canvas without a menu
  // yields nullptr, which the callers test.
  if (!o) o = world().find("UICanvas");
  return o ? o->get<RecordMenuLink>() : nullptr;
}

double RecFootballHandler::courseShift() const {
  RecordMapGenerator* g = generator();
  return g ? g->shiftedDistance() : 0.0;
}

int RecFootballHandler::roundedRecord() const {
  return static_cast<int>(base::roundHalfEven(static_cast<double>(Record)));
}

void RecFootballHandler::returnTimeScaleFromSlowMotion() {
  if (slowMotionScale(world().timeScale())) world().setTimeScale(1.0);
}

static play::CameraHandler* follower(const engine::Object* camera) {
  return camera ? camera->get<play::CameraHandler>() : nullptr;
}
void RecFootballHandler::setCameraFollow(bool follow) {
  if (auto* cam = follower(camera.get())) cam->Lerp = follow;
}
void RecFootballHandler::setCameraFollowSpeed(float speed) {
  if (auto* cam = follower(camera.get())) cam->LerpSpeed = speed;
}

void RecFootballHandler::destroyTrail() {
  CurrentTrail.with([this](engine::Object& t) { world().destroy(t); });
  CurrentTrail.reset();
}

engine::Object* RecFootballHandler::spawn(const engine::Template& t, const std::string& name,
                                          const glm::vec3& at, engine::Object* parent) {
  if (!t) return nullptr;
  return &world().instantiate(t, name, at, glm::quat(1, 0, 0, 0), parent);
}

void RecFootballHandler::scheduleRePosition(double delay) {
  // The first request wins: after a crash has booked a set-back in 1.2 seconds, a fall below
  // kFallHeight adds no second one. Ready clears the flag again.
  if (RePosCalled) return;
  RePosCalled = true;
  invoke(delay, [this] { RePosition(); });
}

bool RecFootballHandler::goalCaptionShowing() const {
  return GoalUI.get() && GoalUI.get()->activeInHierarchy();
}

bool RecFootballHandler::canKick() const {
  if (endShooting || LoseDone) return false;
  return !(MainMenu.get() && MainMenu.get()->activeInHierarchy());
}

// ---- scene start and the score

void RecFootballHandler::onStart() {
  ReposTimer = DefaultTimer;
  if (auto* mesh = object().get<engine::MeshRenderer>()) mesh->setEnabled(false);
  GoalDone = true;  // the first attempt start spends no ball
  LoseDone = RePosCalled = generateAgent = lastShoot = endShooting = false;
  if (camera.empty()) camera = world().findWithTag("MainCamera");
  setCameraFollow(false);
}

void RecFootballHandler::onUpdate() {
  if (engine::Object* cam = camera.get()) {
    double d = (static_cast<double>(cam->transform().position().z) + courseShift()) * kScorePerMetre;
    // The score only rises, since a smaller distance leaves Record as it is. The added 1 makes it
    // move in steps: with no shift, a camera at z 30 gives 100 and Record becomes 101, which then
    // holds until z passes about 30.3.
    if (static_cast<double>(Record) < d) Record = static_cast<float>(d + 1.0);
  }
  if (engine::ui::TextLabel* text = RecordInGameText.get())
    text->text = base::persianDigits(base::formatF0(Record));
  glm::vec3 at = transform().position();
  // Before the final kick the side follows the ball's place instead of alternating: left of the
  // centre line it is kicked toward positive x, otherwise toward negative x.
  if (lastShoot) right = at.x < 0.0f;
  // This holds in every frame while the ball is down there; RePosCalled keeps it to one set-back.
  if (at.y <= kFallHeight) scheduleRePosition(kFallDelay);
}

// ---- the kick

void RecFootballHandler::ShootTap() {
  if (!canKick()) return;
  bool finalKick = lastShoot;
  if (right) {
    kick(+1.0f);
    right = false;
  } else {
    kick(-1.0f);
    right = true;
  }
  // Blocks further taps. After an ordinary kick the block lifts after 0.07 seconds, so one touch
  // seen twice kicks once; after the final kick it stays until Ready, which leaves a single shot
  // at the goal.
  endShooting = true;
  if (!finalKick)
    invoke(kMultiTouchGuard, [this] { endShooting = false; });
  else
    returnTimeScaleFromSlowMotion();
  isReady = false;
}

void RecFootballHandler::kick(float side) {
  glm::vec3 at = transform().position();
  spawn(TapSound, "TapSound", at);
  base::Random& random = world().random();
  // The lift is drawn anew per kick. With UpForce at 90 it lies between 9 and 90; a final kick
  // with 250 replaces it below by a draw between about 161 and 250.
  float up = random.range(UpForce / 10.0f, UpForce);
  if (lastShoot) {
    // The distance medal depends on where the ball is at the moment of the final kick, not on
    // where it lands.
    if (MedalDistanceCheck) MedalDistance = true;
    setCameraFollowSpeed(0.015f);
    up = random.range(UpForce / 1.55f, UpForce);
    // Ends an attempt whose final kick hits nothing. If a goal or a crash has booked the set-back
    // by then, RePosCalled makes this call do nothing.
    invoke(kMissedShotDelay, [this] { scheduleRePosition(0.0); });
  }
  if (!BalloonMood) spawn(NormalShootParticle, "NormalShootParticle", at);
  engine::RigidBody* b = body();
  if (!b) return;
  // Stops the ball first, so that the force acts from rest and the kick does not depend on the
  // speed left over from the one before.
  b->setVelocity(glm::vec3(0.0f));
  b->setAngularVelocity(glm::vec3(0.0f));
  if (BalloonMood)
    b->addForce({0.0f, 130.0f, 0.0f});
  else
    b->addForce({side * 10.0f * ShootForce, up, 10.0f * ShootForce});
}

// ---- triggers and contacts

void RecFootballHandler::onTriggerEnter(engine::Object& other) {
  const std::string& tag = other.tag();
  if (tag == "Edge") MedalEdge = true;
  if (tag == "DistanceMedal") MedalDistanceCheck = true;
  if (tag == "Finish") {
    if (!LoseDone) ShootUI.with([](engine::Object& o) { o.setActive(true); });
    // From here to the next RePosition the ball has its final kick: the stronger forces apply, and
    // a crash no longer replaces the ball with LoseBall.
    lastShoot = true;
    ShootForce = FinalForce;
    UpForce = FinalUpForce;
    right = transform().position().x < 0.0f;
  }
  // GoalDone keeps a second contact with the goal in the same attempt from counting again.
  if (tag == "Goal" && !GoalDone) goal();
}

void RecFootballHandler::onTriggerExit(engine::Object& other) {
  if (other.compareTag("DistanceMedal")) MedalDistanceCheck = false;
}

void RecFootballHandler::onCollisionEnter(const engine::Collision& collision) {
  engine::Object& other = collision.other;
  const std::string tag = other.tag();  // a copy: the callbacks below may destroy the object
  glm::vec3 at = transform().position();
  if (tag == "Defence" && !LoseDone) {
    // The crash particles take the colour of what was hit: its own mesh, else the mesh of its
    // first child, else white.
    glm::vec4 tint(1.0f);
    if (auto* mesh = other.get<engine::MeshRenderer>())
      tint = mesh->materialColour();
    else if (other.childCount())
      if (auto* childMesh = other.child(0)->get<engine::MeshRenderer>()) tint = childMesh->materialColour();
    endAttemptByContact(&tint);
  }
  if (tag == "UpRights") {
    MedalColumn = true;
    spawn(UpRightsSound, "UpRightsSound", at);
    spawn(NormalShootParticle, "NormalShootParticle", at);
  }
  if (tag == "Brick") {
    spawn(BrickParticle, "BrickParticle", at);
    invoke(0.3, [this] { world().setTimeScale(1.0); });
  }
  if (tag == "Goaler") {
    MedalGoalerRage = true;
    // The miss sound waits 0.4 seconds, because the ball may still go in off the goaler.
    invoke(0.4, [this] {
      if (!GoalDone) spawn(MissedAudioEffect, "MissedAudioEffect", transform().position());
    });
  }
}

void RecFootballHandler::CollideAndDestroy() {
  if (!LoseDone) endAttemptByContact(nullptr);
}

void RecFootballHandler::endAttemptByContact(const glm::vec4* tint) {
  // Before the final kick the skin gives way to the LoseBall effect; after it the skin stays on
  // until RePosition replaces it.
  if (!lastShoot && CurrentBall.get()) {
    glm::vec3 at = transform().position();
    spawn(LoseSound, "LoseSound", at);
    spawn(LoseBall, "LoseBall", at);
    CurrentBall.with([this](engine::Object& skin) { world().destroy(skin); });
    CurrentBall.reset();
    destroyTrail();
  }
  returnTimeScaleFromSlowMotion();
  if (engine::Object* effect = spawn(CrashParticle, "CrashParticle", transform().position()))
    if (effect->childCount())
      if (auto* particles = effect->child(0)->get<engine::ParticleEmitter>())
        particles->setStartColour(tint ? *tint : glm::vec4(1.0f));
  // LoseDone blocks kicks and further crashes until Ready clears it.
  LoseDone = endShooting = true;
  destroyTrail();
  scheduleRePosition(kCrashReposDelay);
}

// ---- the goal

void RecFootballHandler::goal() {
  // Set at once: it shuts out further goal contacts and tells Ready that this attempt costs no
  // ball.
  GoalDone = true;
  // Moves MapStartpos on to the next section, which has to happen before RePosition reads it.
  if (RecordMapGenerator* g = generator()) g->GoalMapHandler();
  destroyTrail();
  spawn(GoalParticle, "GoalParticle", transform().position());
  if (engine::Object* pos = WinParticlePos.get())
    spawn(WinParticle, "WinParticle", pos->transform().position());
  // Medal flags set by contacts within the next 0.1 seconds still count for the banner.
  invoke(0.1, [this] { kickStyleCheck(); });
}

void RecFootballHandler::kickStyleCheck() {
  ReposTimer = DefaultTimer;
  const std::string* text = nullptr;
  const engine::Template* sound = nullptr;
  // One banner at most is shown, the first match in this order. A ball that touched both the edge
  // and the uprights gets the edge text.
  if (MedalEdge)
    text = &ZelvoKick, sound = &ZelvoSound;
  else if (MedalDistance)
    text = &BrantokKick, sound = &BrantokSound;
  else if (MedalColumn)
    text = &UpRightsKick;
  else if (MedalGoalerRage)
    text = &GKKick;
  if (text) {
    if (sound) spawn(*sound, "KickStyleSound", transform().position());
    if (engine::Object* banner = ShootMedalUI.get())
      if (banner->childCount() > 1)
        if (auto* label = banner->child(1)->get<engine::ui::TextLabel>()) label->text = *text;
    // With the default timers the set-back comes after 2.5 seconds instead of 1.5, and the banner
    // appears after 1, so it has 1.5 seconds before RePosition.
    ReposTimer = DefaultTimer + MedalTimer;
    invoke(MedalTimer, [this] { ShootMedalUI.with([](engine::Object& o) { o.setActive(true); }); });
  }
  GoalUI.with([](engine::Object& o) { o.setActive(true); });
  scheduleRePosition(ReposTimer);
}

// ---- set-back and the next attempt

void RecFootballHandler::RePosition() {
  returnTimeScaleFromSlowMotion();
  MedalGoalerRage = MedalDistanceCheck = MedalDistance = MedalEdge = MedalColumn = false;
  // Stays up until Ready, and RecAiHandler replaces its defender while it is up.
  generateAgent = true;
  // Far from the origin the whole course moves back first, so that positions keep their precision.
  if (RecordMapGenerator* g = generator()) g->moveCourseBackIfFar();
  destroyTrail();
  engine::RigidBody* b = body();
  if (b) {
    b->setVelocity(glm::vec3(0.0f));
    b->setAngularVelocity(glm::vec3(0.0f));
  }
  lastShoot = false;
  ShootForce = ShootForceStart;
  UpForce = UpForceStart;
  if (b)
    b->setPosition(MapStartpos);
  else
    transform().setPosition(MapStartpos);
  // The skin is a child of this object and would stay on the ball beside the new one if it were
  // not destroyed here.
  CurrentBall.with([this](engine::Object& skin) { world().destroy(skin); });
  CurrentBall.reset();
  if (!Ball.empty() && Ball.front())
    CurrentBall =
        &world().instantiate(Ball.front(), "CurrentBall", MapStartpos, glm::quat(1, 0, 0, 0), &object());
  // The follow speed is 0.05 during the set-back, 0.1 once Ready has run and 0.015 after the final
  // kick.
  setCameraFollowSpeed(0.05f);
  right = false;
  invoke(kReadyDelay, [this] { Ready(); });
}

void RecFootballHandler::Ready() {
  setCameraFollow(true);
  destroyTrail();
  if (engine::Object* t = spawn(Trail, "Trail", transform().position(), &object())) CurrentTrail = t;
  setCameraFollowSpeed(0.1f);
  for (ObjectRef* ui : {&GoalUI, &ShootMedalUI, &ShootUI})
    ui->with([](engine::Object& o) { o.setActive(false); });
  ReposTimer = MedalTimer;
  // Judges the attempt that just ended, so it must precede the reset of GoalDone below. With
  // RecBall at 2, three misses take it to 1, 0 and -1, and the third ends the run.
  if (!GoalDone) {
    --RecBall;
    if (RecordMenuLink* m = menu()) m->BallsCounterSet();
  }
  GoalDone = LoseDone = endShooting = RePosCalled = generateAgent = false;
  if (RecBall < 0) {
    EndRun();
    return;
  }
  isReady = true;
}

void RecFootballHandler::EndRun() {
  Prefs prefs(world());
  const bool cup = !record::isTournament(world());
  const auto& bestKey = record::bestScoreKey(world());
  // Compares the unrounded score with the stored whole number; the rounded one is stored and the
  // unrounded one submitted.
  if (world().services().reachability->isReachable() && Record > static_cast<float>(prefs.get(bestKey))) {
    prefs.set(bestKey, roundedRecord());
    submitRecordScore(world(), cup, Record);
  }
  // The result panel opens whether or not the score was a new best.
  if (RecordMenuLink* m = menu()) m->OpenZeroBallsPanel();
}

}  // namespace vandrel::game
