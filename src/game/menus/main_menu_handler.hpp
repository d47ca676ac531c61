#pragma once
// The main-mode canvas controller on "UICanvas" of every season scene and of the bonus scene: the
// main menu over the frozen pitch, the in-play HUD, the shared panels (loading, no internet, news,
// reward popups, new-item marks), the panel openers and the hand-overs to other modes. It decides
// when play is frozen: time scale 0 while the menu or a blocking panel is up.
// Fields are public, in declaration order: the canvas builder fills them.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/play_links.hpp"

namespace vandrel::game {

class FootBallHandler;
class panel_manager;

class MainMenuHandler : public engine::Component, public MainCanvasLink {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  // The levels ("BestLevel") at which a ball skin unlocks, in skin order after the first skin.
  static constexpr int kBallUnlockLevels[] = {15, 25, 35, 45, 55, 75, 105, 135, 165, 195, 255, 305, 355};

  // ---- fields, in declaration order
  engine::Template gamemanager;
  std::string endtime;  // local end time of the running challenge, in the stored date-time form
  LabelRef ChestBallNumber;
  ObjectRef EachBall, chestBtn;
  ObjectRef BoxImg1, BoxImg2, BoxImg3;
  ObjectRef Profile;
  ObjectRef ChallengePanel, ChallengeCanvas, ChallengeLocked;
  ObjectRef TournomentActive, TournomentDeactive;
  LabelRef PlayerName;
  engine::Handle<engine::ui::Image> Avatar, DefultAvatar;
  ObjectRef TotalAvatar, RewardBoxPanel, FreeBallPanel, SeasonsMenuPanel, BallsPanel, MedalsPanel;
  ObjectRef TotalProfilePanel, TournamentPanel, ProfileComingSoonPanel;
  ObjectRef MainMenuPanel, MainMenuDefault, ExitPanel, ShopPanel, SpecialBallsMainPanel, SettingPanel;
  ObjectRef QuarnelAd, newspanel, LinkBtn, tournamentGiftPanel, SkipPanel, CupPanel, CupBtn, CupRewardReport;
  ObjectRef MenuBtn, BallShopBtn, OneBallRewardUi, ZeroBallsPanel, ZeroBallsInstaPanel, VideoBallRewardUi;
  engine::Handle<engine::ui::TextInput> giftcode;
  ObjectRef Rewardcodesuccessful, RewardcodeFail;
  engine::Template TapAudioEffect;
  LabelRef BallsCounter, StartVideoNum, StartDefaultNum, VideoBallRewardText, NewsTitle, NewsBody;
  LabelRef GoldenShoesNumberText, GoldenShoesNumberTextNoBall, ZeroBallTimer;
  ObjectRef ShootTouch;
  ObjectRef MenuBtnNewItem, BallMenuBtnNewItem, MedalMenuBtnNewItem;
  ObjectRef NewBallAnim, MedalMainPanel, NewMedalClaimAnim;
  ObjectRef VideoLoadingPanel, NoInternetPanel;
  ObjectRef ZeroBallVideoImageBall;
  std::vector<ObjectRef> TutorialPanel;
  ObjectRef TutorialBack;
  // The in-play special-ball controls; the special balls fill in the rest of their fields.
  ObjectRef InGameSpecialBtnsPanel, InGameSpecialBtn;
  ObjectRef GoldenShoeBtn;
  int tutorialCounter = 0;
  bool NoBallShop = false;
  bool gotSceneName = false;
  bool OpenShopBySkip = false;
  ObjectRef SoccerBall;
  bool CupMenuFlag = false;
  bool LoseBalls = false;
  int ShieldTimes = 0;

  // ---- life
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  // ---- HUD
  void BallsCounterSet() override;
  void SetMainMenuBtn();
  void ShootTapBtn();
  void GoalBallUiOn() override;
  void GoalBallUiOff();

  // ---- menu
  void OpenMainMenuPanelBtn() override;
  void CloseMainMenuPanel();
  void SetCameraEffectsOn() override;
  void SetCameraEffectsOff();
  void AudioSet();

  // ---- shared panels
  void check_connection();
  void CloseNoInternetPanel();
  void OpenNewsPanel();
  void openUrl();
  void CloseNewsPanel();
  void MedalRewardClaimBtn();

  // ---- panel openers
  void OpenSeasonsMenuPanel() override;
  void OpenMedalsPanel();
  void OpenBallsPanel();
  void OpenSettingPanel();
  void OpenProfileComingsoonPanel();
  void OpenTotalAvatar();
  void OpenFreeBallPanel();
  void OpenCupMenu();
  void ExitBtn();
  void OpenTotalProfilePanel();
  void OpenTournamentPanel();
  void OpenProfile();
  void OpenProMode();
  void OpenShopPanel();
  void OpenChallengePanel();
  // The close control of a sub-panel: back to the home page.
  void CloseSubPanel(engine::Object& panel);

  // ---- player info and items
  void setinfo();
  void ChangeBall(int B);
  void gift_req();
  void PlayNewBallCall() override;
  void PlayNewBall();
  void PlayNewBallOff();
  void PlayMedalClaimAnim();
  void PlayMedalClaimAnimOff();

  // ---- what the ball controller asks; the flows behind the blocking panels come with their features
  void TurnOffUiEffects() override;
  void OpenZeroBallsPanel() override;
  void OpenStartAgainPanel() override;
  void OpenSkipPanel() override;
  void noSkip();
  void TutorialPanelsOpen() override;
  void TutorialPanelContinueBtn() override;
  void setTutorialCounter(int counter) override { tutorialCounter = counter; }
  void SetInGameSpecialBtn() override;
  void ReadyCalledSpecialBalls() override {}
  void hideInGameSpecial() override;
  void CloseDeactivePanel();
  void setShieldTimes(int times) override { ShieldTimes = times; }
  void SetChest(int goal) override;
  bool OpenChestPanel() override;
  void ShowChallengeFailed() override;
  engine::Object* shootTouchObject() override { return ShootTouch.get(); }

  // The message card on the connection panel, or nullptr.
  panel_manager* messages() const;
  // The no-internet message on the connection panel, the loading panel hidden.
  void showNoInternetMessage();
  // What a server request answers while the build has no server client: the connection-problem
  // message (or the no-internet one), so no loading panel waits for an answer that never comes.
  void answerWithoutServerClient();

 private:
  void onBackKey();
  // The main camera's blur, colour correction and their animation, added when the camera lacks them.
  void ensureCameraEffects();
  void closeMenuInPlace();
  void openMenuFromPlay();
  void showNewsWhenNew();
  // Hides the home page and the chest button, shows the panel; with a tap sound unless quiet.
  void openSubPanel(const ObjectRef& panel, bool tapSound = true);
  void showChallengeMenuOrMain();
  void tapSound();
  void resumeTimeScale();
  bool noBallToPlay() const;
  bool reachable() const;
  bool playsBonus() const;
  bool chanceWheelShown() const;
  FootBallHandler* ball() const;
  int prefInt(const char* key) const;
  void setPrefInt(const char* key, int value);
  static void show(const ObjectRef& o);
  static void hide(const ObjectRef& o);
  static bool shown(const ObjectRef& o);
  static void setText(const LabelRef& label, const std::string& text);

  engine::TimerId connectionCheck_ = 0;
};

}  // namespace vandrel::game
