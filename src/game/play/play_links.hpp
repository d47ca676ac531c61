#pragma once
// How the ball controller reaches what other parts of the game provide. The main canvas listens
// to the ball's signals; the running challenge, the server client, the video router, the bonus
// try panel and the season progress bar are found at the moment of use, and while no component
// implements such a link, the call has no effect.

#include <string_view>

#include "engine/core/signal.hpp"

namespace vandrel::game {

// What the main-mode ball tells the canvas over it. The ball owns these signals and emits them
// where its flow reaches each moment; the canvas (or a stand-in in tests) connects to them and
// owns the connections, so a canvas that dies simply stops listening. With no listener a signal
// does nothing.
struct BallSignals {
  engine::Signal<> greetingShown;       // the greeting menu opened at scene start
  engine::Signal<> uiEffectsOff;        // an attempt ended or passed the frontier: special-ball effects off
  engine::Signal<> ballsChanged;        // "Balls" changed: refresh the counter
  engine::Signal<> outOfBalls;          // no ball left at a map after the first
  engine::Signal<> startAgainOffered;   // no ball left at the season's first map
  engine::Signal<> skipOffered;         // ten losses in a row at a high level
  engine::Signal<> tutorialStarts;      // the tutorial opens at its first page
  engine::Signal<> tutorialPageTurned;  // the ball reached a tutorial volume
  engine::Signal<> attemptReady;        // an attempt can start: the special-ball controls may show
  engine::Signal<> kicked;              // a kick left: the special-ball controls go
  engine::Signal<> shieldSpent;         // the shield ball passed the frontier
  engine::Signal<> ballLevelRaised;     // the best level for skins rose
  engine::Signal<> goalBallWon;         // a goal at the frontier won a ball
  engine::Signal<> chestBallAdded;      // a ball went into the season chest
  // The season ended with balls in the chest: a listener that opens its chest panel sets
  // `opened` (its chest component then leads on to the next season).
  engine::Signal<bool&> chestPanelAsked;
  engine::Signal<> seasonsFinished;    // the last season is done: the season map shows in the menu
  engine::Signal<> challengeFailed;    // the season ended short of the running challenge
  engine::Signal<bool> kickAreaShown;  // the kick area shows or hides (the bonus level's tries)
  // Asked before every kick: a listener sets `covered` while a panel of its canvas lies over the
  // pitch (the connection card). Part of FootBallHandler::canKick, which checks MainMenu itself.
  engine::Signal<bool&> pitchCovered;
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
