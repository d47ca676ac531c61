#pragma once
// The main-mode ball controller on "Soccer Ball" in every season scene and in the bonus scene.
// Its control half (foot_ball_control.cpp): taps, the diagonal kicks, the final kick, the balloon
// kick, the ball skin, the per-frame checks and the contacts. Its flow half (foot_ball_flow.cpp,
// foot_ball_bonus.cpp): scene start, maps, reposition, attempt start with the ball charge, goal,
// crash, season end and the bonus level. Fields are public: the scene builders fill them.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/ball_controller.hpp"
#include "game/play/play_links.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::engine {
class RigidBody;
}

namespace vandrel::game {

class ChallengeLink;

// The flags opponents and obstacles read (generateAgent, RePosCalled, GoalDone, LoseDone,
// endShooting, isReady, MapNumber) live in BallController.
class FootBallHandler : public engine::Component, public BallController {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  // ---- fields, in declaration order
  engine::Handle<engine::Component> ch;  // the running challenge, taken from "gamemanager"
  bool Bonus = false;
  bool BonusDaily = false;
  int BonusCounter = 0;
  ObjectRef ContinueBonusPanel, RatePanel;
  ObjectRef RewardBallUi;
  engine::Handle<engine::ui::TextLabel> RewardBallNumberText;
  bool test = false;
  int TempMapNumber = -1;
  float FinalForce = 30.0f;
  float ShootForce = 15.0f;
  float ShootForceStart = 15.0f;
  float UpForce = 100.0f;
  float FinalUpForce = 150.0f;
  float UpForceStart = 100.0f;
  std::vector<engine::Template> Ball;
  ObjectRef CurrentBall;
  int GoalRewardBalls = 0;
  ObjectRef ShootUI, GoalUI, ShootMedalUI, EndSeasonUI, SeasonProgressUI;
  // The caption of an attempt that ended without a goal; its text says whether it cost a ball.
  ObjectRef LostBallUI;
  ObjectRef MainMenu;
  float DefaultTimer = 1.5f, MedalTimer = 1.0f, ProgressTimer = 0.3f;
  float ReposTimer = 1.5f;
  std::string BrantokKick, ZelvoKick, UpRightsKick, GKKick;
  engine::Template TapSound;
  engine::Template ZelvoSound, BrantokSound, UpRightsSound;
  engine::Template LoseSound, LoseBall;
  engine::Template GoalParticle, BrickParticle, CrashParticle;
  bool GoalBallOff = false;
  engine::Template NormalShootParticle;
  engine::Template WinParticle;
  // The goal's celebration beside the bursts above: a cheer and confetti over the goal.
  engine::Template GoalCheer;
  std::vector<engine::Template> GoalConfetti;
  engine::Template MissedAudioEffect;
  ObjectRef WinParticlePos;
  engine::Template Trail;
  ObjectRef CurrentTrail;
  std::vector<ObjectRef> MapStartpos;
  std::vector<ObjectRef> Maps;
  bool MedalDistanceCheck = false, MedalDistance = false, MedalEdge = false, MedalColumn = false,
       MedalGoalerRage = false;
  bool SeasonEnd = false;
  bool right = false;
  bool lastShoot = false;
  bool releaseBonus = false;
  bool ignoreUntagged = false;
  bool BalloonMood = false;
  bool noBallBuybool = false;

  // What the ball tells the canvas; the canvas connects and owns its connections.
  BallSignals signals;

  // ---- control half
  void ShootTap();
  void ShootLeft() { kick(+1.0f); }
  void ShootRight() { kick(-1.0f); }
  void EndShootForMulitTouch() { endShooting = false; }
  void ReposIfNotGoaled();
  void BalloonShoot();
  void ChangeBall();

  // ---- flow half
  void MapHandler();
  void RePosition();
  void Ready();
  void goalAction();
  void MedalCheck();
  void SeasonProgress();
  void GoalMedalUIPanel();
  void GoalBallUiCall();
  void AddChestBall();
  void openChestPanel();
  void DelayCheckLose();
  void GenerateMissedEffect();
  void ResumeTimeScale();
  void CollideAndDestroy() override;
  void NoBallBuy();
  void ReLoadScene();
  void NextSeason();
  void GameFinishedRestart();

  // ---- bonus level
  void FinishBonusLevel();
  void FinishBonusAndContinue();
  void BonusSetBalls();
  void ContinueBonusVideo();
  void ContinueBonusVideoResult();
  void CommentBtn();
  void CommentDone();

  // ---- engine callbacks
  bool goalCaptionShowing() const override;
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onTriggerExit(engine::Object& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

  // The level index of the current attempt: MapNumber + 10 x ("Season" - 1).
  int levelIndex() const;

 private:
  void kick(float side);
  void crash(engine::Object& hit);
  // The bodies of goalAction and NoBallBuy, each run inside one store transaction.
  void scoreGoal();
  void giveUpSeason();
  // The crash steps shared by a defender and a hazard; the effect tinted with `tint`.
  void endAttemptByContact(const glm::vec4* tint);
  void finishGoal(bool medalCounted);
  void returnTimeScaleFromSlowMotion();
  void setCameraFollow(bool follow);
  void setCameraFollowSpeed(float speed);
  void destroyTrail();
  void hideUi(const ObjectRef& ui);
  void showUi(const ObjectRef& ui);
  // One caption over play at a time: a caption shows only while none above it is up, and puts
  // away those below it. From the top: the season end, the goal, the lost ball, the final-kick
  // hint, the season progress.
  void showCaption(const ObjectRef& ui);
  // The attempt ended without a goal: the lost-ball caption, for a short while.
  void showLoss();
  // Whether the next attempt start charges a ball for the one that just ended.
  bool attemptCostsABall() const;
  // The season end in steps, one overlay at a time: the full progress bar, then the caption.
  void showSeasonEnd();
  engine::Object* spawn(const engine::Template& t, const std::string& name, const glm::vec3& at,
                        engine::Object* parent = nullptr);

  // The one rule for a kick: no kick in flight, no crash under way, the menu (MainMenu) away and
  // no other panel of the canvas over the pitch.
  bool canKick() const;
  ChallengeLink* challenge() const;
  bool challengeRunning() const;
  engine::RigidBody* body() const;
  Prefs prefs() const;
  void writeBalls(int balls);
  void writeBestLevel(int level);
};

}  // namespace vandrel::game
