/*
 * Switches between the bonus level's two retry offers and turns a tap into a video request on the
 * router. The router answers through `instance` with one of the two reward methods, and both
 * reopen the kick in the same way. Refusing the offer ends the level through the ball.
 */
#include "game/menus/bonus/bonus_canvas_handler.hpp"

#include "engine/core/world.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/play/foot_ball_handler.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

void BonusCanvasHandler::onStart() {
  // A live holder keeps the place; a dead or empty handle is taken over.
  if (!instance.get()) instance = this;
  setShown(firstTryPanel, true);
  setShown(secondTryPanel, false);
}

void BonusCanvasHandler::AfterFirstTry() {
  setShown(firstTryPanel, false);
  setShown(secondTryPanel, true);
}

// The first component on the tagged object that implements the link takes the request; with none,
// the tap does nothing.
void BonusCanvasHandler::request(const char* kind) {
  if (engine::Object* router = world().findWithTag("Ad"))
    for (auto& c : router->components())
      if (auto* link = dynamic_cast<RewardedVideoLink*>(c.get())) return link->showVideo(kind);
}

void BonusCanvasHandler::FirstVideoReq() {
  request("firstTry");
}
void BonusCanvasHandler::SecendVideoReq() {
  request("Bonus");
}

// The touch area is reached through the menu's parent canvas. If a step of that path is missing,
// both offers still hide.
void BonusCanvasHandler::kickAgain() {
  if (engine::Object* m = menu.get())
    if (engine::Object* canvas = m->parent())
      if (auto* handler = canvas->get<MainMenuHandler>())
        if (engine::Object* touch = handler->shootTouchObject()) touch->setActive(true);
  setShown(firstTryPanel, false);
  setShown(secondTryPanel, false);
}

void BonusCanvasHandler::FirstReward() {
  kickAgain();
}
void BonusCanvasHandler::SecendReward() {
  kickAgain();
}

void BonusCanvasHandler::NoMoreTries() {
  setShown(secondTryPanel, false);
  if (engine::Object* b = world().find("Soccer Ball"))
    if (auto* ball = b->get<FootBallHandler>()) ball->FinishBonusLevel();
}

}  // namespace vandrel::game
