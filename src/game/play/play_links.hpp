#pragma once
// What the ball controller asks of components that other parts of the game provide: the main
// canvas, the running challenge, the server client, the video router, the bonus try panel and
// the season progress bar. Each is found at the moment of use; while no
// component implements the link, the call has no effect.

#include <string_view>

namespace vandrel::engine {
class Object;
}

namespace vandrel::game {

// The main-mode canvas controller (found on "MainMenuPanel" or one of its ancestors, or on
// "UICanvas").
class MainCanvasLink {
 public:
  virtual ~MainCanvasLink() = default;
  virtual void SetCameraEffectsOn() = 0;
  virtual void TurnOffUiEffects() = 0;
  virtual void BallsCounterSet() = 0;
  virtual void OpenZeroBallsPanel() = 0;
  virtual void OpenStartAgainPanel() = 0;
  virtual void OpenSkipPanel() = 0;
  virtual void TutorialPanelsOpen() = 0;
  virtual void TutorialPanelContinueBtn() = 0;
  virtual void setTutorialCounter(int counter) = 0;
  virtual void SetInGameSpecialBtn() = 0;
  virtual void ReadyCalledSpecialBalls() = 0;
  // Hides the in-play special-ball panel and button when they show.
  virtual void hideInGameSpecial() = 0;
  virtual void setShieldTimes(int times) = 0;
  virtual void PlayNewBallCall() = 0;
  virtual void GoalBallUiOn() = 0;
  virtual void SetChest(int goal) = 0;
  // Opens the chest panel for the season end (its chest component gets endSeason); false when
  // the canvas has no chest panel.
  virtual bool OpenChestPanel() = 0;
  virtual void OpenMainMenuPanelBtn() = 0;
  virtual void OpenSeasonsMenuPanel() = 0;
  // Refreshes the challenge menu and shows its failure panel.
  virtual void ShowChallengeFailed() = 0;
  // The shoot control `ShootTouch`, or nullptr.
  virtual engine::Object* shootTouchObject() = 0;
};

// The running challenge (on "gamemanager").
class ChallengeLink {
 public:
  virtual ~ChallengeLink() = default;
  virtual bool ChallengeStatus() const = 0;  // a challenge is running
  virtual bool Crash() const = 0;
  virtual void setCrash(bool crash) = 0;
  virtual int ChallengePassCount() const = 0;
  virtual int ChallengeNumber() const = 0;
  virtual void ChallengeTypeCheck(int type) = 0;
  virtual void CheckLose(int type) = 0;
};

// The server client (on child 0 of "gamemanager").
class GameDataLink {
 public:
  virtual ~GameDataLink() = default;
  virtual void setGameData() = 0;
};

// The rewarded-video router (on the object tagged "Ad").
class RewardedVideoLink {
 public:
  virtual ~RewardedVideoLink() = default;
  virtual void showVideo(std::string_view rewardKind) = 0;
};

// The bonus level's try panel, which offers the second attempt.
class BonusTryLink {
 public:
  virtual ~BonusTryLink() = default;
  virtual void AfterFirstTry() = 0;
};

// The season progress bar (in `SeasonProgressUI`).
class ProgressBarLink {
 public:
  virtual ~ProgressBarLink() = default;
  virtual void setProgress(int mapNumber) = 0;
};

}  // namespace vandrel::game
