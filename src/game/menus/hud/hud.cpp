/*
 * Shows the play HUD's counters, timed popups and new-item marks from the stored preferences. A
 * drop in balls runs through countDownTo and stepDown, while a gain or the first read goes
 * straight to showBalls; all of them share shownBalls_ and the one timer countDown_. Popups close
 * themselves by timer. A mark stays until its take method hides it and clears its key.
 */
#include "game/menus/hud/hud.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"

namespace vandrel::game {

namespace {
constexpr double kRewardPopupSeconds = 1.0;
constexpr double kNoticeSeconds = 3.0;
// The counter's way down after a lost ball, in real seconds (the out-of-balls panel stops the game).
constexpr double kCountStepSeconds = 0.15;
constexpr double kLostMarkSeconds = 1.2;
constexpr glm::vec4 kCounterColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLostColour{1.0f, 0.42f, 0.36f, 1.0f};

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
void setText(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
}  // namespace

Prefs Hud::prefs() const {
  return Prefs(world());
}

void Hud::BallsCounterSet() {
  // The ball on the spot is not counted; the read is never below 0, so neither is the counter.
  int count = std::max(prefs().get(keys::Balls) - 1, 0);
  // shownBalls_ starts at -1, so the first read never counts down. With 5 shown and 4 balls
  // stored, count is 3 and the counter steps down; without a loss mark it jumps to 3.
  if (shownBalls_ > count && BallsLostMark)
    countDownTo(count);
  else
    showBalls(count);
  // The first label decides for both: when it is empty, the no-ball label is not written either.
  if (GoldenShoesNumberText) {
    std::string shoes = base::persianDigits(std::to_string(prefs().get(keys::GoldenShoes)));
    setText(GoldenShoesNumberText, shoes);
    setText(GoldenShoesNumberTextNoBall, shoes);
  }
}

void Hud::showBalls(int count) {
  // A step still waiting would lower the value set here, so it is cancelled first.
  cancelInvoke(countDown_);
  shownBalls_ = count;
  setText(BallsCounter, base::persianDigits(std::to_string(count)));
  if (engine::ui::TextLabel* l = BallsCounter.get()) l->colour = kCounterColour;
  if (engine::ui::TextLabel* mark = BallsLostMark.get()) mark->object().setActive(false);
}

void Hud::countDownTo(int target) {
  cancelInvoke(countDown_);
  if (engine::ui::TextLabel* mark = BallsLostMark.get()) {
    // Taken before stepDown lowers shownBalls_: from 5 to 3 the mark reads 2 with a minus sign.
    std::string loss = std::to_string(shownBalls_ - target);
    loss.insert(0, 1, '-');  // not "-" + ...: GCC 12's -O3 warns falsely (-Wrestrict) on that form
    mark->text = base::persianDigits(loss);
    mark->object().setActive(true);
  }
  if (engine::ui::TextLabel* l = BallsCounter.get()) l->colour = kLostColour;
  stepDown(target);
}

// The counter reads every number on its way down, then holds a moment in red.
void Hud::stepDown(int target) {
  // Needs shownBalls_ above target, since it lowers before it compares. From 5 to 3 it shows 4 at
  // once and 3 after 0.15 seconds; 1.2 seconds later showBalls(3) restores the colour and hides
  // the mark.
  --shownBalls_;
  setText(BallsCounter, base::persianDigits(std::to_string(shownBalls_)));
  if (shownBalls_ > target)
    countDown_ = invokeRealtime(kCountStepSeconds, [this, target] { stepDown(target); });
  else
    countDown_ = invokeRealtime(kLostMarkSeconds, [this, target] { showBalls(target); });
}

void Hud::setMenuButton(bool shown) {
  setShown(MenuBtn, shown);
}
void Hud::setKickArea(bool shown) {
  setShown(ShootTouch, shown);
}

void Hud::hidePlayControls() {
  setShown(InGameSpecialBtnsPanel, false);
  setShown(InGameSpecialBtn, false);
  setShown(GoldenShoeBtn, false);
}
void Hud::hideInGameSpecial() {
  setShown(InGameSpecialBtnsPanel, false);
  setShown(InGameSpecialBtn, false);
}
void Hud::hideGoldenShoe() {
  setShown(GoldenShoeBtn, false);
}

void Hud::showMarksFromStore() {
  // Sets the mark both ways, so one left active in the scene is hidden when its key is 0.
  setShown(MenuBtnNewItem, prefs().get(keys::NewItem) != 0);
  setShown(BallMenuBtnNewItem, prefs().get(keys::BallNewItem) != 0);
}

void Hud::takeMark(const ObjectRef& mark, const Key<std::int32_t>& key) {
  // With the key at 0 neither the mark nor the store is touched.
  if (prefs().get(key) == 0) return;
  setShown(mark, false);
  prefs().set(key, 0);
}
void Hud::takeMenuMark() {
  takeMark(MenuBtnNewItem, keys::NewItem);
}
void Hud::takeBallsMark() {
  takeMark(BallMenuBtnNewItem, keys::BallNewItem);
}
void Hud::takeMedalsMark() {
  takeMark(MedalMenuBtnNewItem, keys::MedalNewItem);
}

void Hud::GoalBallUiOn() {
  setShown(OneBallRewardUi, true);
  invoke(kRewardPopupSeconds, [this] { GoalBallUiOff(); });
}

void Hud::GoalBallUiOff() {
  // GoalBallUiOn leaves the counter alone; the new total is read here, as the popup goes.
  BallsCounterSet();
  setShown(OneBallRewardUi, false);
}

void Hud::MedalRewardClaimBtn() {
  setShown(VideoBallRewardUi, true);
  // Real seconds: the popup also leaves while the menu holds the game still.
  invokeRealtime(kRewardPopupSeconds, [this] {
    BallsCounterSet();
    setShown(VideoBallRewardUi, false);
  });
}

void Hud::PlayNewBallCall() {
  // The best level is read when the wait ends, not at this call.
  invoke(kNoticeSeconds, [this] { PlayNewBall(); });
}

void Hud::PlayNewBall() {
  int best = prefs().get(keys::BestLevel);
  // Only an exact match with a listed level announces a ball; a best level between two entries
  // shows nothing.
  if (std::find(std::begin(kBallUnlockLevels), std::end(kBallUnlockLevels), best) ==
      std::end(kBallUnlockLevels))
    return;
  setShown(NewBallAnim, true);
  // One transaction keeps the two keys together: the menu button's mark leads to the ball button's
  // mark.
  prefs().transaction([this] {
    prefs().set(keys::NewItem, 1);
    prefs().set(keys::BallNewItem, 1);
  });
  setShown(BallMenuBtnNewItem, true);
  setShown(MenuBtnNewItem, true);
  invoke(kNoticeSeconds, [this] { PlayNewBallOff(); });
}

void Hud::PlayNewBallOff() {
  setShown(NewBallAnim, false);
}

void Hud::PlayMedalClaimAnim() {
  setShown(MenuBtnNewItem, true);
  setShown(MedalMenuBtnNewItem, true);
  setShown(NewMedalClaimAnim, true);
  prefs().transaction([this] {
    prefs().set(keys::NewItem, 1);
    prefs().set(keys::MedalNewItem, 1);
  });
  // Only the animation goes after three seconds; the marks wait for takeMenuMark and
  // takeMedalsMark.
  invoke(kNoticeSeconds, [this] { PlayMedalClaimAnimOff(); });
}

void Hud::PlayMedalClaimAnimOff() {
  setShown(NewMedalClaimAnim, false);
}

}  // namespace vandrel::game
