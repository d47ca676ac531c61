#include "game/menus/hud/hud.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/world.hpp"
#include "game/menus/ball_chooser/ball_chooser.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
constexpr double kRewardPopupSeconds = 1.0;
constexpr double kNoticeSeconds = 3.0;

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
void setText(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
}  // namespace

int Hud::prefInt(const char* key) const {
  return world().services().prefs->getInt(key);
}
void Hud::setPrefInt(const char* key, int value) {
  world().services().prefs->setInt(key, value);
}

void Hud::BallsCounterSet() {
  // The ball on the spot is not counted.
  std::string text = std::to_string(prefInt("Balls") - 1);
  if (text == "-1") text = "0";
  setText(BallsCounter, text);
  if (GoldenShoesNumberText) {
    std::string shoes = std::to_string(prefInt("GoldenShoes"));
    setText(GoldenShoesNumberText, shoes);
    setText(GoldenShoesNumberTextNoBall, shoes);
  }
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
  setShown(MenuBtnNewItem, prefInt("NewItem") != 0);
  setShown(BallMenuBtnNewItem, prefInt("BallNewItem") != 0);
}

void Hud::takeMark(const ObjectRef& mark, const char* key) {
  if (prefInt(key) == 0) return;
  setShown(mark, false);
  setPrefInt(key, 0);
}
void Hud::takeMenuMark() {
  takeMark(MenuBtnNewItem, "NewItem");
}
void Hud::takeBallsMark() {
  takeMark(BallMenuBtnNewItem, "BallNewItem");
}
void Hud::takeMedalsMark() {
  takeMark(MedalMenuBtnNewItem, "MedalNewItem");
}

void Hud::GoalBallUiOn() {
  setShown(OneBallRewardUi, true);
  invoke(kRewardPopupSeconds, [this] { GoalBallUiOff(); });
}

void Hud::GoalBallUiOff() {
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
  invoke(kNoticeSeconds, [this] { PlayNewBall(); });
}

void Hud::PlayNewBall() {
  int best = prefInt("BestLevel");
  if (std::find(std::begin(kBallUnlockLevels), std::end(kBallUnlockLevels), best) ==
      std::end(kBallUnlockLevels))
    return;
  setShown(NewBallAnim, true);
  setPrefInt("NewItem", 1);
  setPrefInt("BallNewItem", 1);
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
  setPrefInt("NewItem", 1);
  setPrefInt("MedalNewItem", 1);
  invoke(kNoticeSeconds, [this] { PlayMedalClaimAnimOff(); });
}

void Hud::PlayMedalClaimAnimOff() {
  setShown(NewMedalClaimAnim, false);
}

}  // namespace vandrel::game
