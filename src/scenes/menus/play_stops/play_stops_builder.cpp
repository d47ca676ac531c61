#include "scenes/menus/play_stops/play_stops_builder.hpp"

#include "scenes/menus/notices/notices_builder.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace colours = ui_kit::colours;

namespace {

void buildZeroBalls(Object& canvas, MainMenuHandler& menu, game::PlayStops& stops) {
  Object& zero = ui_kit::card(canvas, "ZeroBallsPanel", "توپ‌هایت تمام شد", {620.0f, 640.0f});
  Object& box = *zero.child(0);
  ui_kit::label(box, "ZeroBallsNote", "برای ادامه توپ بگیر", 36.0f, {0.5f, 0.5f}, {560.0f, 80.0f},
                {0.0f, 60.0f});
  stops.ZeroBallTimer = &ui_kit::label(box, "ZeroBallTimer", "", 34.0f, {0.5f, 0.5f}, {300.0f, 60.0f},
                                       {0.0f, -10.0f}, colours::kGold);
  menu.hud.get()->GoldenShoesNumberTextNoBall = &ui_kit::label(box, "GoldenShoesNumberTextNoBall", "۰", 30.0f,
                                                               {0.5f, 0.5f}, {300.0f, 50.0f}, {0.0f, -70.0f});
  ui_kit::bind(ui_kit::button(box, "ZeroBallsMenuBtn", "منو", {0.5f, 0.0f}, {280.0f, 96.0f}, {0.0f, 90.0f}),
               menu, &MainMenuHandler::OpenMainMenuPanelBtn);
  stops.ZeroBallsPanel = &zero;
  stops.ZeroBallVideoImageBall = &ui_kit::circle(box, "ZeroBallVideoImageBall", {0.5f, 1.0f}, 60.0f,
                                                 {0.0f, -150.0f}, {0.96f, 0.96f, 0.96f, 1.0f});
  Object& insta = buildNotice(canvas, "ZeroBallsInstaPanel", "توپ‌هایت تمام شد",
                              "صفحه‌ی ما را دنبال کن و توپ بگیر");
  stops.ZeroBallsInstaPanel = &insta;
  stops.StartVideoNum = &ui_kit::label(*insta.child(0), "StartVideoNum", "", 30.0f, {0.5f, 0.5f},
                                       {200.0f, 50.0f}, {-120.0f, -60.0f});
  stops.StartDefaultNum = &ui_kit::label(*insta.child(0), "StartDefaultNum", "", 30.0f, {0.5f, 0.5f},
                                         {200.0f, 50.0f}, {120.0f, -60.0f});
}

void buildSkip(Object& canvas, MainMenuHandler& menu, game::PlayStops& stops) {
  Object& skip = ui_kit::card(canvas, "SkipPanel", "رد کردن مرحله", {600.0f, 520.0f});
  ui_kit::label(*skip.child(0), "SkipNote", "این مرحله را رد کنی؟", 38.0f, {0.5f, 0.5f}, {540.0f, 90.0f});
  ui_kit::bind(
      ui_kit::button(*skip.child(0), "SkipNoBtn", "نه، دوباره", {0.5f, 0.0f}, {280.0f, 96.0f}, {0.0f, 85.0f}),
      menu, &MainMenuHandler::noSkip);
  stops.SkipPanel = &skip;
}

void buildRewardBox(Object& canvas, MainMenuHandler& menu, game::PlayStops& stops) {
  Object& chest = ui_kit::card(canvas, "RewardBoxPanel", "صندوقچه", {620.0f, 700.0f});
  Object& box = *chest.child(0);
  stops.BoxImg1 =
      &ui_kit::circle(box, "BoxImg1", {0.5f, 0.5f}, 160.0f, {0.0f, 30.0f}, {0.55f, 0.34f, 0.16f, 1.0f});
  stops.BoxImg2 =
      &ui_kit::circle(box, "BoxImg2", {0.5f, 0.5f}, 200.0f, {0.0f, 30.0f}, {0.75f, 0.5f, 0.2f, 1.0f});
  stops.BoxImg3 = &ui_kit::circle(box, "BoxImg3", {0.5f, 0.5f}, 240.0f, {0.0f, 30.0f}, colours::kGold);
  stops.BoxImg2.get()->setActive(false);
  stops.BoxImg3.get()->setActive(false);
  Object* chestLayer = &chest;
  ui_kit::button(box, "RewardBoxClose", "ادامه", {0.5f, 0.0f}, {280.0f, 96.0f}, {0.0f, 90.0f})
      .onClick.add(menu, [&menu, chestLayer] {
        chestLayer->setActive(false);
        menu.CloseMainMenuPanel();
      });
  stops.RewardBoxPanel = &chest;
}

}  // namespace

void buildPlayStops(Object& canvas, MainMenuHandler& menu) {
  game::PlayStops& stops = *menu.stops.get();
  buildZeroBalls(canvas, menu, stops);
  buildSkip(canvas, menu, stops);
  buildRewardBox(canvas, menu, stops);
}

}  // namespace vandrel::scenes
