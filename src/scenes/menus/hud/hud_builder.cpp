/*
 * Draws what stays on the screen during play and hands each changeable part to the HUD controller
 * it is given. Draw order matters: the kick area is added first, so the buttons added after it lie
 * on top and get their touches before it does. Parts that depend on the player's state, such as
 * the golden shoe and the special-ball button, start hidden and are reached later through the
 * controller's pointers. The popups are built by a separate call, which needs only the canvas and
 * the same controller.
 */
#include "scenes/menus/hud/hud_builder.hpp"

#include <array>
#include <string>

#include "engine/ui/image.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/hud/menu_kick_area.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;
namespace palette = theme::palette;

// The HUD keeps this far from the screen's edges.
constexpr float kHudEdge = 24.0f;

void buildHud(Object& canvas, MainMenuHandler& menu, game::Hud& hud) {
  Object& shoot = canvas.addChild("ShootTouch");
  // With no size of its own, the area follows its anchors: full width and the lowest 88% of the
  // height at any resolution. On a canvas 1000 high it ends at 880, which keeps kicks out of the
  // top strip.
  auto& area = shoot.add<ui::RectTransform>();
  area.anchorMin = {0.0f, 0.0f};
  area.anchorMax = {1.0f, 0.88f};
  area.sizeDelta = {0.0f, 0.0f};
  shoot.add<game::MenuKickArea>().menu = &menu;
  hud.ShootTouch = &shoot;

  Object& bar = ui_kit::box(canvas, "HudBar", layout::Cell{{0.5f, 1.0f}, {720.0f, 150.0f}}, palette::kHudBar);
  // The bar is only a backdrop. The menu button and the ball counter are its siblings, not its
  // children, so they still take touches.
  bar.get<ui::Image>()->raycastTarget = false;

  auto& menuBtn = ui_kit::bind(
      ui_kit::button(canvas, "MenuBtn", "منو", {0.0f, 1.0f}, {150.0f, 100.0f}, {kHudEdge, -25.0f}), menu,
      &MainMenuHandler::OpenMainMenuPanelBtn);
  hud.MenuBtn = &menuBtn.object();
  hud.MenuBtnNewItem = &ui_kit::newItemMark(menuBtn.object(), "MenuBtnNewItem");

  Object& balls = ui_kit::roundedBox(canvas, "BallsBox",
                                     layout::Cell{{1.0f, 1.0f}, {230.0f, 100.0f}, {-kHudEdge, -25.0f}},
                                     palette::kShade, theme::radius::kPill);
  balls.get<ui::Image>()->raycastTarget = false;
  Object& icon = ui_kit::circle(balls, "BallIcon", {1.0f, 0.5f}, 70.0f, {-15.0f, 0.0f}, palette::kBall);
  ui_kit::circle(icon, "BallIconPatch", {0.5f, 0.5f}, 26.0f, {0.0f, 0.0f}, palette::kBallPatch);
  hud.BallsCounter =
      &ui_kit::label(balls, "BallsCounter", "۰", 56.0f, {0.0f, 0.5f}, {125.0f, 90.0f}, {15.0f, 0.0f});
  // Under the counter, below the HUD bar's edge, where a lost ball's "-1" reads against the pitch.
  hud.BallsLostMark = &ui_kit::label(balls, "BallsLostMark", "", 52.0f, {0.3f, 0.0f}, {140.0f, 70.0f},
                                     {0.0f, -80.0f}, colours::kWarning);
  // Starts hidden as well as empty; to show a lost ball, the object has to be activated besides
  // having its text set.
  hud.BallsLostMark.get()->object().setActive(false);

  // The button's own caption is left empty because two labels share its face: the name 25 above
  // the middle and the number 25 below.
  auto& shoe = ui_kit::bind(
      ui_kit::button(canvas, "GoldenShoeBtn", "", {0.0f, 0.0f}, {150.0f, 150.0f}, {kHudEdge, 140.0f}), menu,
      &MainMenuHandler::OpenShopPanel);
  ui_kit::label(shoe.object(), "GoldenShoeCaption", "کفش طلایی", 26.0f, {0.5f, 0.5f}, {150.0f, 40.0f},
                {0.0f, 25.0f}, colours::kDarkText);
  hud.GoldenShoesNumberText = &ui_kit::label(shoe.object(), "GoldenShoesNumberText", "۰", 40.0f, {0.5f, 0.5f},
                                             {150.0f, 50.0f}, {0.0f, -25.0f}, colours::kDarkText);
  shoe.object().setActive(false);
  hud.GoldenShoeBtn = &shoe.object();

  // The special-ball controls; the special balls bring their behaviour.
  Object& specials = ui_kit::roundedBox(canvas, "InGameSpecialBtnsPanel",
                                        layout::Cell{{1.0f, 0.0f}, {170.0f, 430.0f}, {-kHudEdge, 300.0f}},
                                        palette::kCard, theme::radius::kCard);
  const std::array<const char*, 3> kinds{"آهسته", "سپر", "بادکنک"};
  // Three buttons of 110 with gaps of 25 make 380, which leaves 25 above and below in the 430
  // panel. A fourth would not fit without a taller panel.
  const layout::Column slots(3, {140.0f, 110.0f}, 25.0f);
  for (std::size_t i = 0; i < kinds.size(); ++i)
    ui_kit::button(specials, "SpecialBall0" + std::to_string(i + 1) + "Btn", kinds[i],
                   slots[static_cast<int>(i)]);
  specials.setActive(false);
  hud.InGameSpecialBtnsPanel = &specials;
  auto& special = ui_kit::button(canvas, "InGameSpecialBtn", "توپ ویژه", {1.0f, 0.0f}, {170.0f, 130.0f},
                                 {-kHudEdge, 140.0f});
  Object* panel = &specials;
  // Each press flips the panel's own active flag, so the same button opens and closes it. The
  // button reaches from 140 to 270 above the bottom edge and the panel starts at 300, so the open
  // panel never covers it.
  special.onClick.add(hud, [panel] { panel->setActive(!panel->activeSelf()); });
  special.object().setActive(false);
  hud.InGameSpecialBtn = &special.object();
}

void buildHudPopups(Object& canvas, game::Hud& hud) {
  hud.OneBallRewardUi = &ui_kit::popup(canvas, "OneBallRewardUi", "+۱ توپ", {0.5f, 0.7f});
  Object& video = ui_kit::popup(canvas, "VideoBallRewardUi", "توپ جایزه", {0.5f, 0.62f}, {460.0f, 200.0f});
  // The popup names its caption after itself with "Text" added, so this lookup must change along
  // with the popup's name. The caption moves up to span 20 to 80 above the middle, and the amount
  // below takes the space from 20 down to -80.
  video.findChild("VideoBallRewardUiText")
      ->get<ui::RectTransform>()
      ->place({0.5f, 0.5f}, {460.0f, 60.0f}, {0.0f, 50.0f});
  hud.VideoBallRewardText =
      &ui_kit::label(video, "VideoBallRewardText", "", 72.0f, {0.5f, 0.5f}, {300.0f, 100.0f}, {0.0f, -30.0f});
  hud.VideoBallRewardUi = &video;
  hud.NewBallAnim =
      &ui_kit::popup(canvas, "NewBallAnim", "توپ تازه باز شد!", {0.5f, 0.55f}, {540.0f, 120.0f});
  hud.NewMedalClaimAnim =
      &ui_kit::popup(canvas, "NewMedalClaimAnim", "جایزه‌ی مدال آماده است!", {0.5f, 0.5f},
                     {600.0f, 120.0f});
  hud.EachBall = &ui_kit::popup(canvas, "EachBall", "+۱ توپ در صندوقچه", {0.5f, 0.45f}, {520.0f, 110.0f});
}

}  // namespace vandrel::scenes
