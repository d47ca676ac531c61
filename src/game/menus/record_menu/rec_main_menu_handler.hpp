#pragma once
// The menu of the record scenes on "UICanvas": the three ways into a run (10 of the player's own
// balls, 3 free balls, 8 balls for a rewarded video), the run's spare-ball counter, pause and
// resume, the result panel, restart, the connection watch during play, and the openers of the
// leaderboard, help, shop and profile. The run itself is the ball's (RecFootballHandler).

#include <array>
#include <optional>
#include <string>

#include "base/datetime.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_label.hpp"
#include "game/ads/ad_links.hpp"
#include "game/record/record_links.hpp"

namespace vandrel::game {

class RecFootballHandler;

class RecMainMenuHandler : public engine::Component, public RecordMenuLink, public RecordVideoRewards {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  // Runs entered with each choice start with these spare balls.
  static constexpr int kOwnBalls = 10, kFreeBalls = 3, kVideoBalls = 8, kCupBalls = 10;
  static constexpr float kLostInternetSeconds = 5.0f;

  // ---- state
  std::optional<base::LocalDateTime> endtime;  // the tournament's end, when known
  ObjectRef EscCurrentObj;
  bool CameraBlur = false, CameraGrayscale = false;
  std::string EntranceMode;
  float internetlosttime = kLostInternetSeconds;
  bool showinternetpanel = false;
  ObjectRef SoccerBall;
  bool internetconnection = true;

  // ---- the scene's panels and texts
  ObjectRef MainMenuPanel, ShopPanel, QuarnelAd, NoBallPanel, tournomentend, lostInternetPanel,
      lostInternetwarning, CupPanel, MenuBtn, ShowTorBall, buyball, ZeroBallsPanel, StartAgainPanel,
      HelpPanel, leaderbord, startpanel, ingamepanel, Rewardcodesuccessful, RewardcodeFail, ShootTouch,
      VideoLoadingPanel, NoInternetPanel, EmptyForEsc, ProfilePanel;
  engine::Template TapAudioEffect;
  LabelRef BallsCounter, ShopPanelBalls, BestRecord, Record, MainMenuBestScore, BallCunterNoBallPanel,
      currentRecord, giftcode;
  // The leaderboard view's first three places, as the last leaderboard answer stored them.
  std::array<LabelRef, 3> LeaderNames;

  // ---- buttons
  void ShootTapBtn();
  void StartWithBallBtn(int balls);
  void StartWithVideo();
  void StartWithQuarnelAd();
  void StartAgainBtn();
  void OpenMainMenuPanelBtn();
  void CloseMainMenuPanel();
  void OpenLearderbord();
  void OpenHelpPanel();
  void OpenShopPanel();
  void CloseShopPanel();
  void OpenProfile();
  void gift_req();
  void CloseNoInternetPanel();
  void LostInternetPanelBtn();
  void mainmenu();
  // Closes what the Back key would close on a stand-in card (help, no balls, profile, leaderboard).
  void BackToStartPanel();
  // The cup's entry (its own panel comes with the cup): a run of 10 spare balls.
  void StartCupRun();
  // The house ad's close: completes the router's pending reward.
  void CloseQuarnelAd();

  // ---- called by the ball, the router and the tournament panel
  void BallsCounterSet() override;
  void OpenZeroBallsPanel() override;
  void TournamentVideoResult() override;
  void OpenStartAgainPanel();

  void onStart() override;
  void onUpdate() override;

 private:
  RecFootballHandler* ball() const;
  void startRun(int balls, const char* mode);
  void cameraEffects(bool on);
  void tapSound();
  void showCurrentScore();
  void escape();
  void design(const std::string& id);
  static void show(const ObjectRef& o, bool on);
  static bool shown(const ObjectRef& o);
  bool cup() const;
};

}  // namespace vandrel::game
