// What each reward kind's completed video calls, looked up in the scene at the moment of
// completion. Kinds whose owners are not built yet, or are not in this scene, grant nothing.

#include "engine/core/world.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/menus/bonus/bonus_canvas_handler.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"

namespace vandrel::game {

namespace {
MainMenuHandler* mainCanvas(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->get<MainMenuHandler>() : nullptr;
}
}  // namespace

bool grantVideoReward(engine::World& world, const std::string& kind) {
  if (kind == "StartBall" || kind == "BallNew" || kind == "TourReward") {
    MainMenuHandler* menu = mainCanvas(world);
    if (!menu) return false;
    if (kind == "StartBall") menu->VideoReward();
    if (kind == "BallNew") menu->VideoRewardNew();
    if (kind == "TourReward") menu->TournamentVideoDoubleReward();
    return true;
  }
  if (kind == "Bonus" || kind == "firstTry") {
    BonusCanvasHandler* bonus = BonusCanvasHandler::instance.get();
    if (!bonus) return false;
    if (kind == "Bonus")
      bonus->SecendReward();
    else
      bonus->FirstReward();
    return true;
  }
  if (kind == "TourStart") {
    engine::Object* canvas = world.find("UICanvas");
    RecMainMenuHandler* menu = canvas ? canvas->get<RecMainMenuHandler>() : nullptr;
    if (!menu) return false;
    menu->TournamentVideoResult();
    return true;
  }
  return false;
}

}  // namespace vandrel::game
