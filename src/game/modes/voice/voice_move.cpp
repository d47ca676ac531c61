/*
 * Runs one try from shout to exit. A button starts the recording, each frame feeds a level into
 * the shout's peak until that yields a loudness, and the loudness picks a band whose strengths
 * reach the body after a delay. From then on the frame update watches the flight until a window,
 * the pitch's edge or rest schedules the end. Nothing here clears kicked_ or endScheduled_, so
 * another try needs the scene loaded again.
 */
#include "game/modes/voice/voice_move.hpp"

#include <glm/gtx/norm.hpp>

#include "base/datetime.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/modes/voice/voice_hud.hpp"
#include "game/play/play_links.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}

bool shown(const engine::Handle<engine::Object>& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeSelf();
}

void restartAnimator(engine::Object& o) {
  if (auto* a = o.get<engine::Animator>()) {
    a->setEnabled(true);
    a->restart();
  }
}

}  // namespace

void VoiceMove::onStart() {
  if (!instance.get()) instance = this;
  world().subsystem<engine::AudioSystem>().setPaused(false);
  world().setTimeScale(1.0);
  if (VoiceHud* hud = VoiceHud::on(world())) hud->RefreshBalls();
  // Read once: the end of the try is decided on this copy, not on the stored value. A first visit
  // reads 0, Shoot() stores 1, and endTry() still sees 0 and offers the end menu. The visit after
  // the video reads 1, so its end stores 0 and leaves.
  TryCount = Prefs(world()).get(keys::TryCount);
}

void VoiceMove::PlayScreem() {
  if (screamFlag || waitingForMic_ || kickPending_ || kicked_) return;
  engine::Microphone& mic = world().subsystem<engine::AudioSystem>().microphone();
  engine::ClipRef clip = mic.start(kBufferSeconds, kSampleRate, true);
  engine::SoundSource* source = _audio.get();
  if (!clip || !source) return giveUpListening();
  source->setClip(clip);
  source->setLoop(true);
  source->setMute(true);
  waitingForMic_ = true;
  // A fresh peak, or the loudness and time of an earlier shout would count towards this one.
  peak_ = ShoutPeak{};
  loudness = 0.0f;
  TimeSec = 0.0f;
  setShown(mainmenu, false);
  setShown(EndMenu, false);
  // listen() needs both this flag and a started recording, whichever comes last.
  invoke(0.1, [this] {
    if (world().subsystem<engine::AudioSystem>().microphone().isRecording()) screamFlag = true;
  });
  // A microphone that never delivers would leave the player shouting at nothing.
  invoke(kMicStartTimeout, [this] {
    // Nothing cancels this timer when the microphone starts; the flag, cleared in listen(), then
    // makes it do nothing.
    if (waitingForMic_) giveUpListening();
  });
}

// Both flags must fall here, since either one would make PlayScreem() refuse the next press.
void VoiceMove::giveUpListening() {
  stopMicrophone();
  waitingForMic_ = false;
  screamFlag = false;
  world().services().device->showToast(kMicToast);
  setShown(mainmenu, true);
}

void VoiceMove::stopMicrophone() {
  world().subsystem<engine::AudioSystem>().microphone().stop();
  _audio.with([](engine::SoundSource& s) { s.setClip({}); });
}

void VoiceMove::listen() {
  if (waitingForMic_ && world().subsystem<engine::AudioSystem>().microphone().recordingStarted()) {
    waitingForMic_ = false;
    // Played for its output samples only: the source stays muted (no echo of the shout).
    _audio.with([](engine::SoundSource& s) { s.play(); });
  }
  // While the pause menu is up no frame is measured, so the peak and its time stand still.
  if (!screamFlag || waitingForMic_ || shown(PauseMenu)) return;
  float level = 0.0f;
  if (engine::SoundSource* source = _audio.get()) {
    source->outputData(samples_, 0);
    level = levelOf(samples_, sensitivity);
  }
  std::optional<float> kick = peak_.step(level, world().time().deltaTime, SecScream);
  loudness = peak_.loudness();
  TimeSec = static_cast<float>(peak_.seconds());
  // A loudness of 6.5 fills half the bar, as 6.5 / 13 = 0.5.
  VoiceBar.with([this](engine::ui::Image& bar) { bar.setFillAmount(loudness / kFullBarLoudness); });
  if (kick) {
    // Cleared first, so the next frame takes no further step and, if no band fits, the shout
    // button works again.
    screamFlag = false;
    Shoot(*kick);
  }
}

void VoiceMove::onUpdate() {
  if (world().input().backPressed() && !shown(EndMenu)) {
    // A scene built without its pause menu still has a way out.
    if (!PauseMenu.get()) return ExitVolumeScene();
    setPaused(!shown(PauseMenu));
  }
  // Coloured before listen() sets a new fill, so the colour follows the fill of the frame before.
  VoiceBar.with([this](engine::ui::Image& bar) { bar.colour = barColour(three, foure, bar.fillAmount()); });
  listen();
  if (kicked_ && !endScheduled_) watchFlight();
}

void VoiceMove::Shoot(float voice) {
  Prefs prefs(world());
  // Set rather than added: a first try whose shouts fit no band must not count past the video try.
  if (TryCount == 0) prefs.set(keys::TryCount, 1);
  std::optional<std::size_t> band = bandFor(shootLimits, voice);
  if (!band) {
    // No kick: the shout is over and the shout button is back.
    stopMicrophone();
    setShown(mainmenu, true);
    return;
  }
  kickWithBand(*band);
}

// Skips the microphone and the loudness test, and unlike Shoot() leaves the stored try count
// alone.
void VoiceMove::ShootBTN(int number) {
  if (number < 0 || static_cast<std::size_t>(number) >= shootLimits.size()) return;
  if (screamFlag || kickPending_ || kicked_) return;
  kickWithBand(static_cast<std::size_t>(number));
}

// Fixes the strengths now and applies them after kKickDelay, while the character's animation runs.
// kickPending_ covers the wait, so a second request in that time is dropped.
void VoiceMove::kickWithBand(std::size_t band) {
  if (kickPending_ || kicked_) return;
  kickPending_ = true;
  const std::int64_t now = world().services().clock->nowUnixSeconds();
  // If the conversion to local time fails, the plain count of seconds is used in its place, so the
  // key is written either way.
  Prefs(world()).set(keys::LastRewardTime,
                     base::formatDateTime(base::localFromUnix(now).value_or(base::LocalDateTime{now})));
  setShown(mainmenu, false);
  setShown(ShootMoment, true);
  Speed = shootLimits[band].ShootSpeed;
  HeightPower = shootLimits[band].HeightPower;
  invoke(kKickDelay, [this] { applyKick(); });
  if (engine::Object* c = Character.get()) {
    restartAnimator(*c);
    if (engine::Object* first = c->child(0)) restartAnimator(*first);
  }
}

void VoiceMove::applyKick() {
  kickPending_ = false;
  // Raised as kickPending_ falls, so the guards against a second kick have no gap between them.
  kicked_ = true;
  ShootFlag = true;
  invoke(0.1, [this] { ShootFlag = false; });
  setShown(ShootMoment, false);
  if (SoundEffect) world().instantiate(SoundEffect, "SoundEffect", transform().position());
  stopMicrophone();
  if (auto* body = object().get<engine::RigidBody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    // A kinematic body does not respond to forces, so it is released before the push. The old
    // motion is zeroed so that only this kick counts.
    body->setKinematic(false);
    // HeightPower 2 and Speed 6 give a force of 10 upwards and 30 along z, with nothing sideways.
    body->addForce({0.0f, HeightPower * 5.0f, Speed * 5.0f});
  }
  world().services().analytics->designEvent("MRShout");
}

void VoiceMove::watchFlight() {
  const double dt = world().time().deltaTime;
  flightSeconds_ += dt;
  const glm::vec3 at = transform().position();
  const bool offPitch = glm::any(glm::lessThan(at, PitchMin)) || glm::any(glm::greaterThan(at, PitchMax));
  auto* body = object().get<engine::RigidBody>();
  // Squared lengths spare a root: the limit is 0.05 * 0.05 = 0.0025. A ball without a body counts
  // as slow, so its try still ends.
  const bool slow = !body || glm::length2(body->velocity()) < kRestSpeed * kRestSpeed;
  // One faster frame starts the count again, so the top of a bounce does not pass for rest unless
  // it lasts kRestSeconds.
  stillSeconds_ = slow ? stillSeconds_ + dt : 0.0;
  if (offPitch || (flightSeconds_ >= kRestSeconds && stillSeconds_ >= kRestSeconds)) endTryLater();
}

void VoiceMove::onTriggerEnter(engine::Object& other) {
  // Contacts before the kick are ignored. After it, any trigger brings the goal effect, but only a
  // window ends the try.
  if (!kicked_) return;
  if (GoalEffect) world().instantiate(GoalEffect, "GoalEffect", transform().position());
  if (other.compareTag("Window")) endTryLater();
}

void VoiceMove::onCollisionEnter(const engine::Collision& collision) {
  if (kicked_ && collision.other.compareTag("Window")) endTryLater();
}

void VoiceMove::endTryLater() {
  // Several causes can come in one flight, such as a window and then rest; the first sets the time
  // of the end.
  if (endScheduled_) return;
  endScheduled_ = true;
  invoke(kEndDelay, [this] { endTry(); });
}

void VoiceMove::endTry() {
  // Without an end menu in the scene a first try leaves as its exit would, rather than strand
  // the player at the building.
  if (TryCount <= 0 && EndMenu.get()) {
    setShown(EndMenu, true);
    return;
  }
  Prefs(world()).set(keys::TryCount, 0);
  leave();
}

void VoiceMove::ExitVolumeScene() {
  // Storing 0 makes the next visit a first try again.
  Prefs(world()).set(keys::TryCount, 0);
  leave();
}

void VoiceMove::leave() {
  Prefs prefs(world());
  // Read as stored: a season out of range goes to the start-up scene, which repairs the state.
  const std::int32_t season = prefs.store().getInt(keys::Season.name);
  const std::int32_t maxSeason = prefs.get(keys::MaxSeason);
  // The season number doubles as the scene index. With a MaxSeason of 5 and enough scenes, season
  // 3 loads scene 3, while 0 or 6 loads scene 0.
  if (season >= 1 && season <= maxSeason && season < world().sceneCount())
    world().loadScene(season);
  else
    world().loadScene(0);
}

void VoiceMove::ContinueVolumeSceneVideo() {
  if (engine::Object* router = world().findWithTag("Ad"))
    for (auto& c : router->components())
      if (auto* link = dynamic_cast<RewardedVideoLink*>(c.get())) return link->showVideo("MrShout");
}

void VoiceMove::ResultVolumeSceneVideo() {
  // Loading the scene anew gives a ball with all its flags down, which is what allows the second
  // kick.
  world().loadScene("VoiceMode");
}

void VoiceMove::ResetBall() {
  if (auto* body = object().get<engine::RigidBody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  // A window retags the ball that breaks it as "Wall"; this tag makes it count for windows again.
  object().setTag("VolumeBall");
}

void VoiceMove::setPaused(bool paused) {
  setShown(PauseMenu, paused);
  world().setTimeScale(paused ? 0.0 : 1.0);
}

void VoiceMove::PauseMenuOpenBtn() {
  // The end menu takes precedence: neither this button nor the back key opens the pause menu over
  // it.
  if (shown(EndMenu)) return;
  setPaused(!shown(PauseMenu));
}

void VoiceMove::PauseMenuContinueBtn() {
  setPaused(false);
}

}  // namespace vandrel::game
