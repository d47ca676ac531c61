#pragma once
// The in-play HUD on "UICanvas": the menu button, the ball counter ("Balls" minus the ball on the
// spot), the golden-shoe and special-ball controls, the kick area "ShootTouch", the reward popups
// over play and the marks that something new waits behind a button.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

class Hud : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using LabelRef = engine::Handle<engine::ui::TextLabel>;

  // ---- fields, in declaration order
  ObjectRef MenuBtn, ShootTouch;
  LabelRef BallsCounter, GoldenShoesNumberText, GoldenShoesNumberTextNoBall;
  ObjectRef GoldenShoeBtn, InGameSpecialBtnsPanel, InGameSpecialBtn;
  ObjectRef MenuBtnNewItem, BallMenuBtnNewItem, MedalMenuBtnNewItem;
  ObjectRef OneBallRewardUi, VideoBallRewardUi, NewBallAnim, NewMedalClaimAnim, EachBall;
  LabelRef VideoBallRewardText;
  // Beside the counter: how many balls were just lost, while the counter steps down to its value.
  LabelRef BallsLostMark;

  void BallsCounterSet();
  void setMenuButton(bool shown);
  void setKickArea(bool shown);
  // The golden shoe and both special-ball controls go (menu open or closed, scene start).
  void hidePlayControls();
  void hideInGameSpecial();
  void hideGoldenShoe();

  // ---- new-item marks: shown from the store at scene start, taken when their panel opens
  void showMarksFromStore();
  void takeMenuMark();
  void takeBallsMark();
  void takeMedalsMark();

  // ---- popups
  void GoalBallUiOn();
  void GoalBallUiOff();
  void MedalRewardClaimBtn();
  void PlayNewBallCall();
  void PlayNewBall();
  void PlayNewBallOff();
  void PlayMedalClaimAnim();
  void PlayMedalClaimAnimOff();

 private:
  Prefs prefs() const;
  void showBalls(int count);
  // Steps the counter from what it shows down to `target`, one ball at a time, in red.
  void countDownTo(int target);
  void stepDown(int target);
  int shownBalls_ = -1;  // what the counter shows; -1 before the first read
  engine::TimerId countDown_{};
  // Hides `mark` and clears its key when the key says something new waits.
  void takeMark(const ObjectRef& mark, const Key<std::int32_t>& key);
};

}  // namespace vandrel::game
