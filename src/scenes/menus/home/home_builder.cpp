/*
 * Assembles the menu's first page from the top down: player card, ball count, title, medal strip,
 * play button, feature buttons, competitions, then chest and gift code. One HomePage on the root
 * object collects pointers to the parts that change later, and the helpers fill it as they go.
 * Nearly all the buttons call straight into MainMenuHandler. The new-item marks go to the HUD's
 * controller instead, so the HUD must exist before the feature buttons are built. The page stack
 * gets the root and the chest button at the very end, because the chest must be built first.
 */
#include "scenes/menus/home/home_builder.hpp"

#include <array>
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/menu_pages.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;
namespace palette = theme::palette;

namespace {

using Action = void (MainMenuHandler::*)();

// Fills the page's avatar and name fields. The card is laid out from the right: the round avatar
// button, then the name above the profile button, with settings alone at the left end.
void buildPlayerCard(Object& home, MainMenuHandler& menu, game::HomePage& page) {
  Object& player =
      ui_kit::roundedBox(home, "PlayerCard", layout::Cell{{0.5f, 1.0f}, {660.0f, 130.0f}, {0.0f, -24.0f}},
                         palette::kCard, theme::radius::kPopup);
  auto& avatarBtn = ui_kit::bind(ui_kit::button(player, "AvatarBtn", "", {1.0f, 0.5f}, {100.0f, 100.0f},
                                                {-65.0f, 0.0f}, palette::kRaisedHigh),
                                 menu, &MainMenuHandler::OpenTotalAvatar);
  // Half of the button's 100 by 100, which turns the rounded square into a circle.
  avatarBtn.object().get<ui::Image>()->cornerRadius = 50.0f;  // a round frame
  Object& avatar =
      ui_kit::circle(avatarBtn.object(), "Avatar", {0.5f, 0.5f}, 86.0f, {0.0f, 0.0f}, colours::kGold);
  page.Avatar = avatar.get<ui::Image>();
  // Same size and centre as Avatar but added later, so it covers the avatar while it is shown. The
  // head is its child and goes away with it when the object is switched off.
  Object& defaultAvatar = ui_kit::circle(avatarBtn.object(), "DefultAvatar", {0.5f, 0.5f}, 86.0f,
                                         {0.0f, 0.0f}, palette::kAvatarBack);
  ui_kit::circle(defaultAvatar, "DefultAvatarHead", {0.5f, 0.5f}, 36.0f, {0.0f, 12.0f}, palette::kAvatarFace);
  page.DefultAvatar = defaultAvatar.get<ui::Image>();
  auto& name =
      ui_kit::label(player, "PlayerName", "", 40.0f, {1.0f, 0.5f}, {240.0f, 60.0f}, {-175.0f, 20.0f});
  name.alignment = ui::TextAlignment::MiddleRight;
  page.PlayerName = &name;
  ui_kit::bind(ui_kit::button(player, "ProfileBtn", "پروفایل", {1.0f, 0.5f}, {170.0f, 50.0f},
                              {-215.0f, -32.0f}, colours::kButtonQuiet, colours::kText),
               menu, &MainMenuHandler::OpenTotalProfilePanel);
  ui_kit::bind(ui_kit::button(player, "SettingBtn", "تنظیمات", {0.0f, 0.5f}, {150.0f, 80.0f}, {95.0f, 0.0f},
                              colours::kButtonQuiet, colours::kText),
               menu, &MainMenuHandler::OpenSettingPanel);
}

// The home page's buttons: two columns about the middle, right to left as Persian reads; the
// competitions take the last row.
const layout::Grid kHomeButtons(2, theme::size::kMenuButton, {theme::space::kGap, 16.0f}, {0.0f, 0.0f},
                                {0.5f, 0.5f});
// An index into the grid's cells, not a row number. The eight feature buttons fill cells 0 to 7,
// four rows of two, so the fifth row holds cells 8 and 9. If the feature list grows by a row, this
// has to grow by 2, or the competitions land on top of the new buttons.
constexpr int kCompetitionsRow = 8;

// The place in the list decides the cell: entry 0 takes the right of the first row and entry 3 the
// left of the second. Reordering the entries therefore moves the buttons, while adding one must be
// matched in `kCompetitionsRow`.
void buildFeatureButtons(Object& home, MainMenuHandler& menu, game::HomePage& page, game::Hud& hud) {
  struct Entry {
    const char* name;
    const char* caption;
    Action action;
  };
  const std::array<Entry, 8> entries{{
      {"SeasonsBtn", "فصل‌ها", &MainMenuHandler::OpenSeasonsMenuPanel},
      {"BallsBtn", "توپ‌ها", &MainMenuHandler::OpenBallsPanel},
      {"MedalsBtn", "مدال‌ها", &MainMenuHandler::OpenMedalsPanel},
      {"BallShopBtn", "فروشگاه", &MainMenuHandler::OpenShopPanel},
      {"FreeBallBtn", "توپ رایگان", &MainMenuHandler::OpenFreeBallPanel},
      {"ChallengeBtn", "چالش‌ها", &MainMenuHandler::OpenChallengePanel},
      {"ProModeBtn", "حالت حرفه‌ای", &MainMenuHandler::OpenProMode},
      {"ExitBtn", "خروج", &MainMenuHandler::ExitBtn},
  }};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto& b = ui_kit::bind(ui_kit::button(home, entries[i].name, entries[i].caption,
                                          kHomeButtons[static_cast<int>(i)], palette::kQuiet, palette::kText),
                           menu, entries[i].action);
    // Three buttons need more than a caption and an action, and they are found by name. Renaming
    // one of these entries without changing the test here leaves its mark or page pointer unset,
    // with no error.
    std::string n = entries[i].name;
    if (n == "BallsBtn") hud.BallMenuBtnNewItem = &ui_kit::newItemMark(b.object(), "BallMenuBtnNewItem");
    if (n == "MedalsBtn") hud.MedalMenuBtnNewItem = &ui_kit::newItemMark(b.object(), "MedalMenuBtnNewItem");
    if (n == "BallShopBtn") page.BallShopBtn = &b.object();
  }
}

// The competitions row: the tournament (open or closed) and the cup, once the server allows it.
void buildCompetitions(Object& home, MainMenuHandler& menu, game::HomePage& page) {
  // The open and closed tournament buttons share one cell and open the same panel, so only one of
  // them should show at a time. Both are left active here, and the page holds both so that they
  // can be switched.
  const layout::Cell tournament = kHomeButtons[kCompetitionsRow], cup = kHomeButtons[kCompetitionsRow + 1];
  auto& open = ui_kit::bind(
      ui_kit::button(home, "TournomentActive", "مسابقه‌ی هفتگی", tournament, palette::kGold),
      menu, &MainMenuHandler::OpenTournamentPanel);
  page.TournomentActive = &open.object();
  auto& closed = ui_kit::bind(
      ui_kit::button(home, "TournomentDeactive", "مسابقه بسته", tournament, palette::kQuiet, palette::kMuted),
      menu, &MainMenuHandler::OpenTournamentPanel);
  page.TournomentDeactive = &closed.object();
  auto& cupBtn = ui_kit::bind(ui_kit::button(home, "CupBtn", "جام", cup, palette::kGold), menu,
                              &MainMenuHandler::OpenCupMenu);
  // Hidden from the start; its cell stays empty until the page's pointer is used to show it.
  cupBtn.object().setActive(false);
  page.CupBtn = &cupBtn.object();
}

// The chest and the gift code.
void buildChestAndGiftCode(Object& home, MainMenuHandler& menu, game::HomePage& page) {
  // No action is bound to the chest here. The badge and its number are children of the button, so
  // they appear and disappear with it.
  auto& chest = ui_kit::button(home, "chestBtn", "صندوقچه", {0.0f, 0.0f}, {190.0f, 84.0f}, {30.0f, 60.0f},
                               palette::kChest, palette::kText);
  Object& badge =
      ui_kit::circle(chest.object(), "ChestBallBadge", {0.0f, 1.0f}, 44.0f, {-12.0f, 14.0f}, colours::kRed);
  page.ChestBallNumber = &ui_kit::label(badge, "ChestBallNumber", "۰", 28.0f, {0.5f, 0.5f}, {44.0f, 44.0f});
  page.chestBtn = &chest.object();
  chest.object().setActive(page.chestPanelExists);  // shown once a chest panel comes to open
  Object& codeBox =
      ui_kit::roundedBox(home, "GiftCodeBox", layout::Cell{{1.0f, 0.0f}, {280.0f, 84.0f}, {-30.0f, 60.0f}},
                         palette::kField, theme::radius::kButton);
  auto& code = codeBox.add<ui::TextInput>();
  code.characterLimit = 16;
  page.giftcode = &code;
  auto& hint = ui_kit::label(codeBox, "GiftCodeHint", "کد هدیه", 30.0f, {0.5f, 0.5f}, {260.0f, 76.0f},
                             {0.0f, 0.0f}, palette::kHint);
  // The input draws what is typed; the hint shows only while it is empty.
  Object* hintObject = &hint.object();
  // The raw pointer is sound because the hint is a child of the object that holds the input. The
  // hint needs no initial call: the field starts empty and the label starts visible.
  code.onValueChanged.add(code,
                          [hintObject](const std::string& text) { hintObject->setActive(text.empty()); });
  // Sits just left of the code box: the box's inset of 30, its width of 280 and a gap of 10 make
  // 320. A change to the box's width must be carried over to this offset.
  ui_kit::bind(ui_kit::button(home, "GiftCodeBtn", "ثبت کد", {1.0f, 0.0f}, {150.0f, 84.0f}, {-320.0f, 60.0f}),
               menu, &MainMenuHandler::gift_req);
}

}  // namespace

void buildHomePage(Object& menuPanel, MainMenuHandler& menu) {
  Object& home = menuPanel.addChild("MainMenuDefault");
  home.add<ui::RectTransform>().stretch();
  auto& page = home.add<game::HomePage>();
  // Filled before the page is registered, so whoever looks the page up under "home" finds its
  // connection card set.
  page.connection = menu.panel<game::ConnectionPanel>();
  game::registerPanel(menu.object(), "home", page);

  buildPlayerCard(home, menu, page);
  // The ball count under the player card, which covers the HUD's counter while the menu is up;
  // on the right, clear of the social button left of the title.
  Object& balls = ui_kit::roundedBox(home, "HomeBallsBox",
                                     layout::Cell{{1.0f, 1.0f}, {190.0f, 76.0f}, {-30.0f, -172.0f}},
                                     palette::kCard, theme::radius::kPill);
  // A display only: with the raycast off, its background does not take touches meant for what lies
  // beneath.
  balls.get<ui::Image>()->raycastTarget = false;
  Object& icon = ui_kit::circle(balls, "HomeBallIcon", {1.0f, 0.5f}, 52.0f, {-12.0f, 0.0f}, palette::kBall);
  ui_kit::circle(icon, "HomeBallIconPatch", {0.5f, 0.5f}, 20.0f, {0.0f, 0.0f}, palette::kBallPatch);
  page.BallCount =
      &ui_kit::label(balls, "HomeBallCount", "۰", 44.0f, {0.0f, 0.5f}, {115.0f, 76.0f}, {10.0f, 0.0f});
  ui_kit::label(home, "GameTitle", "وندرل", theme::type::kHero, {0.5f, 0.5f}, {700.0f, 120.0f},
                {0.0f, 390.0f}, colours::kGold);

  // The medal strip: four slots that the medals fill.
  Object& medals =
      ui_kit::roundedBox(home, "MedalMainPanel", layout::Cell{{0.5f, 0.5f}, {460.0f, 84.0f}, {0.0f, 280.0f}},
                         palette::kCard, theme::radius::kPill);
  medals.get<ui::Image>()->raycastTarget = false;
  // Four slots of 62 and three gaps of 38 make 362, which leaves 49 at each end of the 460 strip.
  // The slots are square, so the circles below use the cell's width as their diameter.
  const layout::Row slots(4, {62.0f, 62.0f}, 38.0f);
  for (int i = 0; i < 4; ++i) {
    const layout::Cell at = slots[i];
    ui_kit::circle(medals, "MedalSlot" + std::to_string(i), at.anchor, at.size.x, at.position,
                   palette::kQuiet);
  }
  page.MedalMainPanel = &medals;

  // Play has no scene or panel of its own to open: it closes the menu that lies over the game.
  auto& play =
      ui_kit::bind(ui_kit::button(home, "PlayBtn", "بازی", {0.5f, 0.5f}, {440.0f, 150.0f}, {0.0f, 130.0f}),
                   menu, &MainMenuHandler::CloseMainMenuPanel);
  play.object().get<ui::Image>()->cornerRadius = 70.0f;  // the way on: rounder than the rest

  buildFeatureButtons(home, menu, page, *menu.panel<game::Hud>());
  buildCompetitions(home, menu, page);
  buildChestAndGiftCode(home, menu, page);

  // Must follow buildChestAndGiftCode, which sets `page.chestBtn`; copied any earlier, the stack's
  // chest button would be empty.
  game::MenuPages& stack = *menu.panel<game::MenuPages>();
  stack.home = &home;
  stack.chestButton = page.chestBtn;
}

}  // namespace vandrel::scenes
