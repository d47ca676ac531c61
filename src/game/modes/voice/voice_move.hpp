#pragma once
// The ball "ball" of the voice scene: it listens to the microphone, turns the loudest moment of a
// shout into a kick with the first band holding it, and ends the try after a window, or once the
// ball is at rest or off the pitch. A visit gives one try; the end menu's "MrShout" video gives a
// second, then the player goes back to the season.
//
// The level is measured from the source's output before its mute, and the source stays muted:
// playing the recording out loud would feed the player's own shout back into the microphone.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/sound_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "game/ads/ad_links.hpp"
#include "game/modes/voice/shout_rules.hpp"

namespace vandrel::game {

class VoiceMove : public engine::Component, public VoiceVideoRewards {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  static constexpr int kSampleRate = 44100;
  static constexpr double kBufferSeconds = 10.0;
  static constexpr double kKickDelay = 1.4;
  static constexpr double kEndDelay = 3.0;
  // How long a microphone may take to start before the listening is given up.
  static constexpr double kMicStartTimeout = 2.0;
  // Below this speed, after kRestSeconds of flight, the ball counts as at rest.
  static constexpr float kRestSpeed = 0.05f;
  static constexpr double kRestSeconds = 0.5;
  static constexpr const char* kMicToast = "نیاز به دسترسی میکرفون";

  float sensitivity = 100.0f;
  float loudness = 0.0f;
  engine::Handle<engine::SoundSource> _audio;
  std::vector<ShootLimit> shootLimits;
  float Speed = 0.0f, HeightPower = 0.0f;
  bool ShootFlag = false;
  ObjectRef Character;
  engine::Handle<engine::ui::Image> VoiceBar;
  float SecScream = 3.0f;
  float TimeSec = 0.0f;
  bool screamFlag = false;
  int TryCount = 0;
  ObjectRef mainmenu, EndMenu, ShootMoment, PauseMenu;
  glm::vec4 three{0.3f, 0.85f, 0.35f, 1.0f}, foure{0.95f, 0.25f, 0.2f, 1.0f};
  engine::Template SoundEffect, GoalEffect;
  // The pitch the ball may fly over; leaving it ends the try.
  glm::vec3 PitchMin{-30.0f, -5.0f, -10.0f}, PitchMax{30.0f, 40.0f, 60.0f};

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

  void PlayScreem();
  void PauseMenuOpenBtn();
  void PauseMenuContinueBtn();
  void ExitVolumeScene();
  void ContinueVolumeSceneVideo();
  // A kick with band `number`, as if a shout had matched it; an index outside the bands does nothing.
  void ShootBTN(int number);
  void ResetBall();
  void ResultVolumeSceneVideo() override;

  bool kickPending() const { return kickPending_; }
  bool kicked() const { return kicked_; }

 private:
  void listen();
  void giveUpListening();
  void Shoot(float voice);
  void kickWithBand(std::size_t band);
  void applyKick();
  void watchFlight();
  void endTryLater();
  void endTry();
  void leave();
  void setPaused(bool paused);
  void stopMicrophone();

  ShoutPeak peak_;
  bool waitingForMic_ = false;
  bool kickPending_ = false;
  bool kicked_ = false;
  bool endScheduled_ = false;
  double stillSeconds_ = 0.0;
  double flightSeconds_ = 0.0;
  std::vector<float> samples_ = std::vector<float>(kLevelSamples);
};

}  // namespace vandrel::game
