#pragma once
// The ball controller of the record scenes on "Soccer Ball": the main controller's tap kick, final
// kick, trail, crash and goal effects and kick-style banners, with none of its levels, seasons,
// special balls or ball charges. A run spends its own spare balls (`RecBall`), one per attempt
// that ends without a goal, and scores the distance the camera has travelled (`Record`).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/ball_controller.hpp"

namespace vandrel::engine {
class RigidBody;
}

namespace vandrel::game {

class RecordMapGenerator;
class RecordMenuLink;

class RecFootballHandler : public engine::Component, public BallController {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  // ---- fields, in declaration order
  ObjectRef camera;
  int RecBall = 0;
  engine::Handle<engine::ui::TextLabel> RecordInGameText;
  float Record = 0.0f;
  ObjectRef UiCanvas;
  ObjectRef MapGenerator;
  float FinalForce = 40.0f, ShootForce = 22.0f, ShootForceStart = 22.0f;
  float UpForce = 90.0f, FinalUpForce = 250.0f, UpForceStart = 90.0f;
  std::vector<engine::Template> Ball;
  ObjectRef CurrentBall;
  ObjectRef ShootUI, GoalUI, ShootMedalUI;
  ObjectRef MainMenu;
  float DefaultTimer = 1.5f, MedalTimer = 1.0f, ReposTimer = 1.5f;
  std::string BrantokKick, ZelvoKick, UpRightsKick, GKKick;
  engine::Template TapSound, ZelvoSound, BrantokSound, LoseSound, UpRightsSound, LoseBall;
  engine::Template GoalParticle, BrickParticle, CrashParticle, NormalShootParticle, WinParticle;
  engine::Template MissedAudioEffect;
  ObjectRef WinParticlePos;
  engine::Template Trail;
  ObjectRef CurrentTrail;
  glm::vec3 MapStartpos{0.0f};
  bool MedalDistanceCheck = false, MedalDistance = false, MedalEdge = false, MedalColumn = false,
       MedalGoalerRage = false;
  // GoalDone, LoseDone, RePosCalled, endShooting, isReady and generateAgent live in BallController.
  bool right = false, lastShoot = false, BalloonMood = false;

  // ---- operations
  void ShootTap();
  void RePosition();
  void Ready();
  // Ends the attempt as a crash (hazards that hit the ball call this).
  void CollideAndDestroy() override;
  // The run ran out of spare balls: store and submit the best score, show the result panel.
  void EndRun();
  // The run's score rounded as it is stored: to the nearest whole number, a half to the even one.
  int roundedRecord() const;
  // The spare balls as the counter shows them: "-1" (the last attempt spent) shows as 0.
  int shownBalls() const { return RecBall < 0 ? 0 : RecBall; }
  // How far the course has been moved back toward the origin (RecordMapGenerator), so that the
  // score keeps counting the whole distance.
  double courseShift() const;

  // ---- engine callbacks
  bool goalCaptionShowing() const override;
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onTriggerExit(engine::Object& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void kick(float side);
  void goal();
  void kickStyleCheck();
  void endAttemptByContact(const glm::vec4* tint);
  void scheduleRePosition(double delay);
  void returnTimeScaleFromSlowMotion();
  void setCameraFollow(bool follow);
  void setCameraFollowSpeed(float speed);
  void destroyTrail();
  bool canKick() const;
  engine::Object* spawn(const engine::Template& t, const std::string& name, const glm::vec3& at,
                        engine::Object* parent = nullptr);
  engine::RigidBody* body() const;
  RecordMapGenerator* generator() const;
  RecordMenuLink* menu() const;
};

}  // namespace vandrel::game
