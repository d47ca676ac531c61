#pragma once
// What the video router tells the canvases. The panels implement these and the router finds them
// at the moment of use (video_rewards.cpp), so the router never includes a panel. A kind whose
// taker is not in the scene grants nothing.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace vandrel::game {

// The message card of the router's no-internet panel.
class NoInternetCard {
 public:
  virtual ~NoInternetCard() = default;
  virtual void set_error_noinertnet() = 0;
};

// The main canvas (on "UICanvas") takes "StartBall", "BallNew" and "TourReward".
class MainCanvasVideoRewards {
 public:
  virtual ~MainCanvasVideoRewards() = default;
  virtual void VideoReward() = 0;
  virtual void VideoRewardNew() = 0;
  virtual void TournamentVideoDoubleReward() = 0;
};

// The bonus level's try panel takes "firstTry" and "Bonus". The first panel to start takes the
// place in `instance` and keeps it while it lives.
class BonusVideoRewards {
 public:
  static engine::Handle<engine::Component> instance;

  virtual ~BonusVideoRewards() = default;
  virtual void FirstReward() = 0;
  virtual void SecendReward() = 0;
};

// The voice scene's ball takes "MrShout"; the first to start holds `instance` while it lives.
class VoiceVideoRewards {
 public:
  static engine::Handle<engine::Component> instance;

  virtual ~VoiceVideoRewards() = default;
  virtual void ResultVolumeSceneVideo() = 0;
};

// The record canvas's menu (on "UICanvas") takes "TourStart".
class RecordVideoRewards {
 public:
  virtual ~RecordVideoRewards() = default;
  virtual void TournamentVideoResult() = 0;
};

}  // namespace vandrel::game
