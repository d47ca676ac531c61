// The control half of the ball controller: taps, kicks, the final-kick zone, the ball skin, the
// per-frame checks and the contacts.

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"

namespace vandrel::game {

namespace {
// Seconds for which endShooting refuses further taps after an ordinary kick.
constexpr double kMultiTouchGuard = 0.07;
constexpr double kMissedShotDelay = 1.6;
constexpr double kFallDelay = 1.0;
constexpr float kFallHeight = -1.0f;
// A stored skin above this goes down by it once: 14 becomes 1, while 13 stays.
constexpr int kSkinWrap = 13;
}  // namespace

bool FootBallHandler::canKick() const {
  if (endShooting || LoseDone) return false;
  if (MainMenu.get() && MainMenu.get()->activeInHierarchy()) return false;  // the menu it greets with
  bool covered = false;
  // The handlers answer through the argument; if none changes it, the pitch counts as open.
  signals.pitchCovered(covered);  // what else the canvas lays over the pitch
  return !covered;
}

void FootBallHandler::ShootTap() {
  if (!canKick()) return;
  bool finalKick = lastShoot;
  // RePosition clears right, so an attempt opens with ShootRight and the taps then alternate. In
  // the final zone onUpdate overrides this from the ball's side.
  if (right) {
    ShootLeft();
    right = false;
  } else {
    ShootRight();
    right = true;
  }
  if (!finalKick) {
    endShooting = true;
    invoke(kMultiTouchGuard, [this] { EndShootForMulitTouch(); });
  } else {
    // No timer is set here to lift the block: the final kick is the attempt's last, and Ready
    // clears endShooting for the next one.
    endShooting = true;
    returnTimeScaleFromSlowMotion();
  }
  isReady = false;
  if (!Bonus) signals.kicked();
}

void FootBallHandler::kick(float side) {
  glm::vec3 at = transform().position();
  spawn(TapSound, "TapSound", at);
  base::Random& random = world().random();
  // The lift is random, from a tenth of UpForce to all of it: 100 gives 10 to 100. The final kick
  // below narrows this to about 65 to 100.
  float up = random.range(UpForce / 10.0f, UpForce);
  if (lastShoot) {
    if (MedalDistanceCheck) MedalDistance = true;
    setCameraFollowSpeed(0.015f);
    up = random.range(UpForce / 1.55f, UpForce);
    // Marks the ball as at stake while the shot is in flight. A goal or the next Ready clears it.
    if (prefs().get(keys::LostBall) == 0) prefs().set(keys::LostBall, 1);
    invoke(kMissedShotDelay, [this] { ReposIfNotGoaled(); });
  }
  if (!BalloonMood) spawn(NormalShootParticle, "NormalShootParticle", at);
  if (engine::RigidBody* b = body()) {
    // The old motion is wiped first, so the push does not add to the speed or spin left from the
    // last kick.
    b->setVelocity(glm::vec3(0.0f));
    b->setAngularVelocity(glm::vec3(0.0f));
    b->addForce({side * 10.0f * ShootForce, up, 10.0f * ShootForce});
  }
}

// Runs a fixed time after the final kick. RePosCalled is already set if a goal, crash or fall has
// claimed the reposition, and then nothing happens; Ready clears it for the next attempt.
void FootBallHandler::ReposIfNotGoaled() {
  if (RePosCalled) return;
  RePosCalled = true;
  showLoss();
  RePosition();
}

void FootBallHandler::BalloonShoot() {
  spawn(NormalShootParticle, "NormalShootParticle", transform().position());
  if (engine::RigidBody* b = body()) {
    b->setVelocity(glm::vec3(0.0f));
    b->setAngularVelocity(glm::vec3(0.0f));
    // Straight up with a fixed force, with neither the sideways and forward push nor the random
    // lift of kick.
    b->addForce({0.0f, 140.0f, 0.0f});
  }
}

void FootBallHandler::ChangeBall() {
  // The old skin goes first, as RePosition calls this for each attempt and skins would otherwise
  // pile up on the ball.
  CurrentBall.with([this](engine::Object& skin) { world().destroy(skin); });
  CurrentBall.reset();
  int skin = prefs().get(keys::Ball);
  if (skin > kSkinWrap) {
    skin -= kSkinWrap;
    prefs().set(keys::Ball, skin);
  }
  // A stored index that still lies outside the skins (a damaged or foreign value) shows skin 0.
  if (skin < 0 || skin >= static_cast<int>(Ball.size())) skin = 0;
  if (Ball.empty() || !Ball[static_cast<std::size_t>(skin)]) return;
  // Made a child of the ball so that it moves with it; onStart has switched off the ball's own
  // mesh.
  CurrentBall = &world().instantiate(Ball[static_cast<std::size_t>(skin)], "CurrentBall",
                                     transform().position(), glm::quat(1, 0, 0, 0), &object());
}

void FootBallHandler::onUpdate() {
  glm::vec3 at = transform().position();
  // Chosen anew each frame, because the ball may cross the middle before the final tap.
  if (lastShoot) right = at.x < 0.0f;
  // Setting the flag at once keeps the following frames, still below the limit, from starting more
  // repositions.
  if (at.y <= kFallHeight && !RePosCalled) {
    RePosCalled = true;
    if (!GoalDone) showLoss();
    invoke(kFallDelay, [this] { RePosition(); });
  }
  // Leaving by the back key does not store RatePanel, so the prompt can come again after a later
  // bonus level.
  if (Bonus && RatePanel.get() && RatePanel.get()->activeInHierarchy() && world().input().backPressed())
    FinishBonusAndContinue();
}

void FootBallHandler::onTriggerEnter(engine::Object& other) {
  const std::string& tag = other.tag();
  if (tag == "Edge") MedalEdge = true;
  if (tag == "DistanceMedal") MedalDistanceCheck = true;
  if (tag == "Finish") {
    if (!LoseDone && !GoalDone) showCaption(ShootUI);
    // The final forces last until RePosition puts the starting ones back.
    ShootForce = FinalForce;
    UpForce = FinalUpForce;
    lastShoot = true;
    right = transform().position().x < 0.0f;
  }
  // goalAction sets GoalDone, so touching the goal again in the same attempt does not score twice.
  if (tag == "Goal" && !GoalDone) {
    goalAction();
    invoke(0.1, [this] { MedalCheck(); });
  }
  // Once the tutorial is done its volumes turn the page no more.
  if (tag == "Tutorial" && prefs().get(keys::Tutorial) == 0) signals.tutorialPageTurned();
}

void FootBallHandler::onTriggerExit(engine::Object& other) {
  // MedalDistance is therefore set only by a final kick taken while the ball is inside the volume.
  if (other.compareTag("DistanceMedal")) MedalDistanceCheck = false;
}

void FootBallHandler::onCollisionEnter(const engine::Collision& collision) {
  engine::Object& other = collision.other;
  const std::string tag = other.tag();  // a copy: the callbacks below may destroy the object
  glm::vec3 at = transform().position();
  // crash sets LoseDone, so a second defender touched in the same attempt adds no further loss to
  // LossCountSkip.
  if (tag == "Defence" && !LoseDone) crash(other);
  if (tag == "Untagged" && ignoreUntagged) {
    auto& physics = world().subsystem<engine::PhysicsWorld>();
    // Either object may carry several colliders, so each pair is switched off.
    for (engine::Collider* mine : object().getAll<engine::Collider>())
      for (engine::Collider* theirs : other.getAll<engine::Collider>())
        physics.ignoreCollision(*mine, *theirs);
  }
  if (tag == "UpRights") {
    MedalColumn = true;
    spawn(UpRightsSound, "UpRightsSound", at);
    spawn(NormalShootParticle, "NormalShootParticle", at);
  }
  if (tag == "Brick") {
    spawn(BrickParticle, "BrickParticle", at);
    // Returns to full speed from whatever scale is set, unlike returnTimeScaleFromSlowMotion,
    // which acts only between 0.4 and 0.7.
    invoke(0.3, [this] { ResumeTimeScale(); });
  }
  if (tag == "Goaler") {
    MedalGoalerRage = true;
    // The wait lets a rebound still go in: GenerateMissedEffect stays silent if GoalDone is set by
    // then.
    invoke(0.4, [this] { GenerateMissedEffect(); });
  }
}

}  // namespace vandrel::game
