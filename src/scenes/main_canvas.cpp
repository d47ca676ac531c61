#include "scenes/main_canvas.hpp"

#include <array>
#include <string>

#include "engine/audio/sound_template.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/util/numbers.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/menu_companions.hpp"
#include "game/menus/panel_manager.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/services.hpp"
#include "platform/settings.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;

namespace {

constexpr glm::vec4 kGold{0.97f, 0.71f, 0.11f, 1.0f};
constexpr glm::vec4 kRed{0.88f, 0.20f, 0.22f, 1.0f};
constexpr glm::vec4 kCard{0.09f, 0.15f, 0.24f, 1.0f};
constexpr glm::vec4 kHudBar{0.04f, 0.07f, 0.12f, 0.78f};
constexpr glm::vec4 kLock{0.0f, 0.0f, 0.0f, 0.62f};
constexpr glm::vec2 kCardSize{640.0f, 980.0f};

using Action = void (MainMenuHandler::*)();

ui::Button& bind(ui::Button& button, MainMenuHandler& menu, Action action) {
  button.onClick.add(menu, [&menu, action] { (menu.*action)(); });
  return button;
}

Object& circle(Object& parent, const std::string& name, glm::vec2 anchor, float size, glm::vec2 position,
               glm::vec4 colour) {
  Object& o = ui_kit::box(parent, name, anchor, {size, size}, position, colour);
  auto* image = o.get<ui::Image>();
  image->cornerRadius = size / 2.0f;
  image->raycastTarget = false;
  return o;
}

// A red mark on a button's upper corner that something new waits behind it.
Object& newItemMark(Object& button, const std::string& name) {
  Object& mark = circle(button, name, {0.0f, 1.0f}, 34.0f, {8.0f, -8.0f}, kRed);
  ui_kit::label(mark, name + "Text", "!", 24.0f, {0.5f, 0.5f}, {34.0f, 34.0f});
  mark.setActive(false);
  return mark;
}

Object& title(Object& card, const std::string& name, const std::string& text) {
  return ui_kit::label(card, name, text, 52.0f, {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -70.0f}, kGold)
      .object();
}

// A full-screen card with its Persian title; the content of a feature goes between the title and
// the close control. Returns the layer (hidden); the card is its first child.
Object& card(Object& parent, const std::string& name, const std::string& heading,
             glm::vec2 size = kCardSize) {
  Object& layer = ui_kit::modalPanel(parent, name, size, kCard);
  title(*layer.child(0), name + "Title", heading);
  layer.setActive(false);
  return layer;
}

// A card of a menu feature whose content comes with the feature: a close control back to the
// home page, which the Back key also uses.
Object& subPanel(Object& parent, const std::string& name, const std::string& heading,
                 const std::string& note = "") {
  Object& layer = card(parent, name, heading);
  Object& box = *layer.child(0);
  if (!note.empty())
    ui_kit::label(box, name + "Note", note, 34.0f, {0.5f, 0.5f}, {560.0f, 200.0f}, {0.0f, 0.0f},
                  {0.75f, 0.8f, 0.88f, 1.0f});
  auto& closer = layer.add<game::SubPanelClose>();
  ui_kit::button(box, name + "Close", "بازگشت", {0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 90.0f},
                 colours::kButtonQuiet, colours::kText)
      .onClick.add(closer, [&closer] { closer.Close(); });
  return layer;
}

// A report or notice that its button only hides.
Object& notice(Object& parent, const std::string& name, const std::string& heading, const std::string& body,
               glm::vec2 size = {600.0f, 520.0f}) {
  Object& layer = card(parent, name, heading, size);
  Object& box = *layer.child(0);
  if (!body.empty())
    ui_kit::label(box, name + "Body", body, 36.0f, {0.5f, 0.5f}, {540.0f, 200.0f}, {0.0f, 10.0f});
  Object* self = &layer;
  ui_kit::button(box, name + "Ok", "باشه", {0.5f, 0.0f}, {260.0f, 90.0f}, {0.0f, 80.0f}).onClick.add([self] {
    self->setActive(false);
  });
  return layer;
}

// A popup line over play (rewards, new items), taps pass through it.
Object& popup(Object& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
              glm::vec2 size = {460.0f, 120.0f}) {
  Object& o = ui_kit::box(parent, name, anchor, size, {0.0f, 0.0f}, kCard);
  auto* image = o.get<ui::Image>();
  image->cornerRadius = 30.0f;
  image->raycastTarget = false;
  ui_kit::label(o, name + "Text", text, 46.0f, {0.5f, 0.5f}, size, {0.0f, 0.0f}, kGold);
  o.setActive(false);
  return o;
}

void buildHud(Object& canvas, MainMenuHandler& menu) {
  Object& bar = ui_kit::box(canvas, "HudBar", {0.5f, 1.0f}, {720.0f, 150.0f}, {0.0f, 0.0f}, kHudBar);
  bar.get<ui::Image>()->raycastTarget = false;

  auto& menuBtn =
      bind(ui_kit::button(canvas, "MenuBtn", "منو", {0.0f, 1.0f}, {150.0f, 100.0f}, {24.0f, -25.0f}), menu,
           &MainMenuHandler::OpenMainMenuPanelBtn);
  menu.MenuBtn = &menuBtn.object();
  menu.MenuBtnNewItem = &newItemMark(menuBtn.object(), "MenuBtnNewItem");

  Object& balls = ui_kit::box(canvas, "BallsBox", {1.0f, 1.0f}, {230.0f, 100.0f}, {-24.0f, -25.0f},
                              {0.0f, 0.0f, 0.0f, 0.35f});
  balls.get<ui::Image>()->cornerRadius = 50.0f;
  balls.get<ui::Image>()->raycastTarget = false;
  Object& icon = circle(balls, "BallIcon", {1.0f, 0.5f}, 70.0f, {-15.0f, 0.0f}, {0.96f, 0.96f, 0.96f, 1.0f});
  circle(icon, "BallIconPatch", {0.5f, 0.5f}, 26.0f, {0.0f, 0.0f}, {0.1f, 0.1f, 0.12f, 1.0f});
  menu.BallsCounter =
      &ui_kit::label(balls, "BallsCounter", "0", 56.0f, {0.0f, 0.5f}, {125.0f, 90.0f}, {15.0f, 0.0f});

  auto& shoe =
      bind(ui_kit::button(canvas, "GoldenShoeBtn", "", {0.0f, 0.0f}, {150.0f, 150.0f}, {24.0f, 140.0f}), menu,
           &MainMenuHandler::OpenShopPanel);
  ui_kit::label(shoe.object(), "GoldenShoeCaption", "کفش طلایی", 26.0f, {0.5f, 0.5f}, {150.0f, 40.0f},
                {0.0f, 25.0f}, colours::kDarkText);
  menu.GoldenShoesNumberText =
      &ui_kit::label(shoe.object(), "GoldenShoesNumberText", "0", 40.0f, {0.5f, 0.5f}, {150.0f, 50.0f},
                     {0.0f, -25.0f}, colours::kDarkText);
  shoe.object().setActive(false);
  menu.GoldenShoeBtn = &shoe.object();

  // The special-ball controls; the special balls bring their behaviour.
  Object& specials =
      ui_kit::box(canvas, "InGameSpecialBtnsPanel", {1.0f, 0.0f}, {170.0f, 430.0f}, {-24.0f, 300.0f}, kCard);
  specials.get<ui::Image>()->cornerRadius = 28.0f;
  const std::array<const char*, 3> kinds{"آهسته", "سپر", "بادکنک"};
  for (std::size_t i = 0; i < kinds.size(); ++i)
    ui_kit::button(specials, "SpecialBall0" + std::to_string(i + 1) + "Btn", kinds[i], {0.5f, 1.0f},
                   {140.0f, 110.0f}, {0.0f, -75.0f - 135.0f * static_cast<float>(i)});
  specials.setActive(false);
  menu.InGameSpecialBtnsPanel = &specials;
  auto& special = ui_kit::button(canvas, "InGameSpecialBtn", "توپ ویژه", {1.0f, 0.0f}, {170.0f, 130.0f},
                                 {-24.0f, 140.0f});
  Object* panel = &specials;
  special.onClick.add(menu, [panel] { panel->setActive(!panel->activeSelf()); });
  special.object().setActive(false);
  menu.InGameSpecialBtn = &special.object();
}

// The ball-skin chooser: one button per skin, locked until its level.
Object& buildBallsPanel(Object& menuPanel, MainMenuHandler& menu) {
  Object& layer = card(menuPanel, "BallsPanel", "توپ‌ها");
  Object& box = *layer.child(0);
  auto& chooser = layer.add<game::UIBallsPanel>();
  for (int i = 0; i < kBallSkinCount; ++i) {
    int column = i % 4, row = i / 4;
    // Right to left, as Persian reads.
    glm::vec2 at{225.0f - 150.0f * static_cast<float>(column), -175.0f - 150.0f * static_cast<float>(row)};
    Object& cell = ui_kit::box(box, "BallSkin" + std::to_string(i), {0.5f, 1.0f}, {130.0f, 136.0f}, at,
                               {0.16f, 0.24f, 0.36f, 1.0f});
    cell.get<ui::Image>()->cornerRadius = 22.0f;
    auto& button = cell.add<ui::Button>();
    glm::vec4 colour = ballSkinColour(i);
    circle(cell, "BallSkin" + std::to_string(i) + "Ball", {0.5f, 0.5f}, 84.0f, {0.0f, 8.0f}, colour);
    Object& lock = ui_kit::box(cell, "LockElement", {0.5f, 0.5f}, {130.0f, 140.0f}, {0.0f, 0.0f}, kLock);
    lock.get<ui::Image>()->cornerRadius = 22.0f;
    lock.get<ui::Image>()->raycastTarget = false;
    ui_kit::label(lock, "LockCaption", "مرحله", 24.0f, {0.5f, 0.5f}, {130.0f, 36.0f}, {0.0f, 22.0f});
    auto& level = ui_kit::label(lock, "UnlockLevelText", "", 40.0f, {0.5f, 0.5f}, {130.0f, 50.0f},
                                {0.0f, -22.0f}, kGold);
    auto& manager = cell.add<game::UiBallBtnManager>();
    manager.LockElement = &lock;
    manager.UnlockLevelText = &level;
    manager.UnlockLevel = i == 0 ? 0 : MainMenuHandler::kBallUnlockLevels[i - 1];
    button.onClick.add(menu, [&menu, i] { menu.ChangeBall(i); });
  }
  ui_kit::button(box, "BallsPanelBack", "بازگشت", {0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 90.0f},
                 colours::kButtonQuiet, colours::kText)
      .onClick.add(chooser, [&chooser] { chooser.BackBtn(); });
  return layer;
}

Object& buildExitPanel(Object& menuPanel) {
  Object& layer = card(menuPanel, "ExitPanel", "خروج از بازی", {600.0f, 480.0f});
  Object& box = *layer.child(0);
  auto& exit = layer.add<game::UIExitPanel>();
  ui_kit::label(box, "ExitQuestion", "می‌خواهی از بازی بیرون بروی؟", 38.0f,
                {0.5f, 0.5f}, {540.0f, 90.0f}, {0.0f, 20.0f});
  ui_kit::button(box, "ExitYesBtn", "بله", {0.5f, 0.0f}, {220.0f, 96.0f}, {130.0f, 85.0f}, kRed,
                 colours::kText)
      .onClick.add(exit, [&exit] { exit.ExitYesBtn(); });
  ui_kit::button(box, "ExitNoBtn", "نه، می‌مانم", {0.5f, 0.0f}, {220.0f, 96.0f}, {-130.0f, 85.0f})
      .onClick.add(exit, [&exit] { exit.ExitNoBtn(); });
  return layer;
}

void buildHomePage(Object& menuPanel, MainMenuHandler& menu) {
  Object& home = menuPanel.addChild("MainMenuDefault");
  home.add<ui::RectTransform>().stretch();
  menu.MainMenuDefault = &home;

  // The player's card.
  Object& player = ui_kit::box(home, "PlayerCard", {0.5f, 1.0f}, {660.0f, 130.0f}, {0.0f, -24.0f}, kCard);
  player.get<ui::Image>()->cornerRadius = 30.0f;
  auto& avatarBtn = bind(ui_kit::button(player, "AvatarBtn", "", {1.0f, 0.5f}, {100.0f, 100.0f},
                                        {-65.0f, 0.0f}, {0.16f, 0.24f, 0.36f, 1.0f}),
                         menu, &MainMenuHandler::OpenTotalAvatar);
  avatarBtn.object().get<ui::Image>()->cornerRadius = 50.0f;
  Object& avatar = circle(avatarBtn.object(), "Avatar", {0.5f, 0.5f}, 86.0f, {0.0f, 0.0f}, kGold);
  menu.Avatar = avatar.get<ui::Image>();
  Object& defaultAvatar = circle(avatarBtn.object(), "DefultAvatar", {0.5f, 0.5f}, 86.0f, {0.0f, 0.0f},
                                 {0.55f, 0.62f, 0.72f, 1.0f});
  circle(defaultAvatar, "DefultAvatarHead", {0.5f, 0.5f}, 36.0f, {0.0f, 12.0f}, {0.9f, 0.92f, 0.95f, 1.0f});
  menu.DefultAvatar = defaultAvatar.get<ui::Image>();
  auto& name =
      ui_kit::label(player, "PlayerName", "", 40.0f, {1.0f, 0.5f}, {300.0f, 60.0f}, {-280.0f, 20.0f});
  name.alignment = ui::TextAlignment::MiddleRight;
  menu.PlayerName = &name;
  bind(ui_kit::button(player, "ProfileBtn", "پروفایل", {1.0f, 0.5f}, {170.0f, 50.0f}, {-215.0f, -32.0f},
                      colours::kButtonQuiet, colours::kText),
       menu, &MainMenuHandler::OpenTotalProfilePanel);
  bind(ui_kit::button(player, "SettingBtn", "تنظیمات", {0.0f, 0.5f}, {150.0f, 80.0f}, {95.0f, 0.0f},
                      colours::kButtonQuiet, colours::kText),
       menu, &MainMenuHandler::OpenSettingPanel);

  ui_kit::label(home, "GameTitle", "وندرل", 96.0f, {0.5f, 0.5f}, {700.0f, 120.0f}, {0.0f, 390.0f}, kGold);

  // The medal strip: four slots that the medals fill.
  Object& medals = ui_kit::box(home, "MedalMainPanel", {0.5f, 0.5f}, {460.0f, 84.0f}, {0.0f, 280.0f}, kCard);
  medals.get<ui::Image>()->cornerRadius = 42.0f;
  medals.get<ui::Image>()->raycastTarget = false;
  for (int i = 0; i < 4; ++i)
    circle(medals, "MedalSlot" + std::to_string(i), {0.5f, 0.5f}, 62.0f,
           {-150.0f + 100.0f * static_cast<float>(i), 0.0f}, {0.30f, 0.36f, 0.45f, 1.0f});
  menu.MedalMainPanel = &medals;

  auto& play = bind(ui_kit::button(home, "PlayBtn", "بازی", {0.5f, 0.5f}, {440.0f, 150.0f}, {0.0f, 130.0f}),
                    menu, &MainMenuHandler::CloseMainMenuPanel);
  play.object().get<ui::Image>()->cornerRadius = 70.0f;

  // Two columns of feature buttons, right to left as Persian reads.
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
    float x = i % 2 == 0 ? 160.0f : -160.0f;
    float y = -100.0f * static_cast<float>(i / 2);
    auto& b = bind(ui_kit::button(home, entries[i].name, entries[i].caption, {0.5f, 0.5f}, {300.0f, 84.0f},
                                  {x, y}, colours::kButtonQuiet, colours::kText),
                   menu, entries[i].action);
    std::string n = entries[i].name;
    if (n == "BallsBtn") menu.BallMenuBtnNewItem = &newItemMark(b.object(), "BallMenuBtnNewItem");
    if (n == "MedalsBtn") menu.MedalMenuBtnNewItem = &newItemMark(b.object(), "MedalMenuBtnNewItem");
    if (n == "BallShopBtn") menu.BallShopBtn = &b.object();
  }

  // The competitions row: the tournament (open or closed) and the cup, once the server allows it.
  auto& open = bind(ui_kit::button(home, "TournomentActive", "مسابقه‌ی هفتگی", {0.5f, 0.5f},
                                   {300.0f, 84.0f}, {160.0f, -400.0f}, kGold),
                    menu, &MainMenuHandler::OpenTournamentPanel);
  menu.TournomentActive = &open.object();
  auto& closed = bind(ui_kit::button(home, "TournomentDeactive", "مسابقه بسته", {0.5f, 0.5f}, {300.0f, 84.0f},
                                     {160.0f, -400.0f}, colours::kButtonQuiet, {0.7f, 0.74f, 0.8f, 1.0f}),
                      menu, &MainMenuHandler::OpenTournamentPanel);
  menu.TournomentDeactive = &closed.object();
  auto& cup =
      bind(ui_kit::button(home, "CupBtn", "جام", {0.5f, 0.5f}, {300.0f, 84.0f}, {-160.0f, -400.0f}, kGold),
           menu, &MainMenuHandler::OpenCupMenu);
  cup.object().setActive(false);
  menu.CupBtn = &cup.object();

  // The chest and the gift code.
  auto& chest = ui_kit::button(home, "chestBtn", "صندوقچه", {0.0f, 0.0f}, {190.0f, 84.0f}, {30.0f, 60.0f},
                               {0.55f, 0.34f, 0.16f, 1.0f}, colours::kText);
  Object& badge = circle(chest.object(), "ChestBallBadge", {0.0f, 1.0f}, 44.0f, {-12.0f, 14.0f}, kRed);
  menu.ChestBallNumber = &ui_kit::label(badge, "ChestBallNumber", "0", 28.0f, {0.5f, 0.5f}, {44.0f, 44.0f});
  menu.chestBtn = &chest.object();
  Object& codeBox = ui_kit::box(home, "GiftCodeBox", {1.0f, 0.0f}, {280.0f, 84.0f}, {-30.0f, 60.0f},
                                {0.95f, 0.95f, 0.97f, 1.0f});
  codeBox.get<ui::Image>()->cornerRadius = 24.0f;
  auto& code = codeBox.add<ui::TextInput>();
  code.characterLimit = 16;
  menu.giftcode = &code;
  ui_kit::label(codeBox, "GiftCodeHint", "کد هدیه", 30.0f, {0.5f, 0.5f}, {260.0f, 76.0f}, {0.0f, 0.0f},
                {0.55f, 0.58f, 0.62f, 1.0f});
  bind(ui_kit::button(home, "GiftCodeBtn", "ثبت کد", {1.0f, 0.0f}, {150.0f, 84.0f}, {-320.0f, 60.0f}), menu,
       &MainMenuHandler::gift_req);
}

void buildMenu(Object& canvas, MainMenuHandler& menu) {
  Object& panel = canvas.addChild("MainMenuPanel");
  panel.add<ui::RectTransform>().stretch();
  panel.add<ui::Image>().colour = {0.02f, 0.05f, 0.09f, 0.72f};  // the frozen pitch shows behind, dimmed
  menu.MainMenuPanel = &panel;
  buildHomePage(panel, menu);

  menu.SeasonsMenuPanel =
      &subPanel(panel, "SeasonsMenuPanel", "فصل‌ها", "نقشه‌ی فصل‌ها");
  menu.MedalsPanel =
      &subPanel(panel, "MedalsPanel", "مدال‌ها", "مدال‌های ضربه‌های دیدنی");
  menu.BallsPanel = &buildBallsPanel(panel, menu);
  panel.findChild("BallsPanel")->get<game::UIBallsPanel>()->MainMenuDefaultPanel = menu.MainMenuDefault;
  menu.SettingPanel = &subPanel(panel, "SettingPanel", "تنظیمات", "صدا، آموزش و اعلان‌ها");
  menu.ProfileComingSoonPanel = &subPanel(panel, "ProfileComingSoonPanel", "پروفایل", "به‌زودی");
  menu.TotalAvatar =
      &subPanel(panel, "TotalAvatar", "آواتارها", "چهره‌ی خودت را انتخاب کن");
  Object& freeBalls = subPanel(panel, "FreeBallPanel", "توپ رایگان", "توپ رایگان بگیر");
  card(freeBalls, "chanceWheelPanel", "گردونه‌ی شانس");
  menu.FreeBallPanel = &freeBalls;
  menu.CupPanel = &subPanel(panel, "CupPanel", "جام", "جام بازیکنان تأییدشده");
  menu.ExitPanel = &buildExitPanel(panel);
  panel.findChild("ExitPanel")->get<game::UIExitPanel>()->MainMenuDefaultPanel = menu.MainMenuDefault;
  menu.TotalProfilePanel = &subPanel(panel, "TotalProfilePanel", "پروفایل من", "دوستان و ورود به حساب");
  menu.TournamentPanel = &subPanel(panel, "TournamentPanel", "مسابقه‌ی هفتگی",
                                   "جدول امتیازها و جایزه‌ها");
  menu.ShopPanel = &subPanel(panel, "ShopPanel", "فروشگاه", "توپ و کفش طلایی");
  menu.SpecialBallsMainPanel =
      &subPanel(panel, "SpecialBallsMainPanel", "توپ‌های ویژه", "آهسته، سپر و بادکنک");
  menu.ChallengePanel =
      &subPanel(panel, "ChallengePanel", "چالش‌ها", "چالش‌های این هفته");
  menu.ChallengeLocked =
      &notice(panel, "ChallengeLocked", "چالش‌ها", "چالش‌ها هنوز قفل است");
  panel.setActive(false);
}

// Panels that stop play over the pitch; their flows fill them in.
void buildBlockingPanels(Object& canvas, MainMenuHandler& menu) {
  Object& zero = card(canvas, "ZeroBallsPanel", "توپ‌هایت تمام شد", {620.0f, 640.0f});
  Object& zeroBox = *zero.child(0);
  ui_kit::label(zeroBox, "ZeroBallsNote", "برای ادامه توپ بگیر", 36.0f, {0.5f, 0.5f}, {560.0f, 80.0f},
                {0.0f, 60.0f});
  menu.ZeroBallTimer = &ui_kit::label(zeroBox, "ZeroBallTimer", "", 34.0f, {0.5f, 0.5f}, {300.0f, 60.0f},
                                      {0.0f, -10.0f}, kGold);
  menu.GoldenShoesNumberTextNoBall = &ui_kit::label(zeroBox, "GoldenShoesNumberTextNoBall", "0", 30.0f,
                                                    {0.5f, 0.5f}, {300.0f, 50.0f}, {0.0f, -70.0f});
  bind(ui_kit::button(zeroBox, "ZeroBallsMenuBtn", "منو", {0.5f, 0.0f}, {280.0f, 96.0f}, {0.0f, 90.0f}), menu,
       &MainMenuHandler::OpenMainMenuPanelBtn);
  menu.ZeroBallsPanel = &zero;
  menu.ZeroBallVideoImageBall = &circle(zeroBox, "ZeroBallVideoImageBall", {0.5f, 1.0f}, 60.0f,
                                        {0.0f, -150.0f}, {0.96f, 0.96f, 0.96f, 1.0f});
  Object& insta = notice(canvas, "ZeroBallsInstaPanel", "توپ‌هایت تمام شد",
                         "صفحه‌ی ما را دنبال کن و توپ بگیر");
  menu.ZeroBallsInstaPanel = &insta;
  menu.StartVideoNum = &ui_kit::label(*insta.child(0), "StartVideoNum", "", 30.0f, {0.5f, 0.5f},
                                      {200.0f, 50.0f}, {-120.0f, -60.0f});
  menu.StartDefaultNum = &ui_kit::label(*insta.child(0), "StartDefaultNum", "", 30.0f, {0.5f, 0.5f},
                                        {200.0f, 50.0f}, {120.0f, -60.0f});

  Object& skip = card(canvas, "SkipPanel", "رد کردن مرحله", {600.0f, 520.0f});
  ui_kit::label(*skip.child(0), "SkipNote", "این مرحله را رد کنی؟", 38.0f, {0.5f, 0.5f}, {540.0f, 90.0f});
  bind(
      ui_kit::button(*skip.child(0), "SkipNoBtn", "نه، دوباره", {0.5f, 0.0f}, {280.0f, 96.0f}, {0.0f, 85.0f}),
      menu, &MainMenuHandler::noSkip);
  menu.SkipPanel = &skip;

  Object& chest = card(canvas, "RewardBoxPanel", "صندوقچه", {620.0f, 700.0f});
  menu.BoxImg1 =
      &circle(*chest.child(0), "BoxImg1", {0.5f, 0.5f}, 160.0f, {0.0f, 30.0f}, {0.55f, 0.34f, 0.16f, 1.0f});
  menu.BoxImg2 =
      &circle(*chest.child(0), "BoxImg2", {0.5f, 0.5f}, 200.0f, {0.0f, 30.0f}, {0.75f, 0.5f, 0.2f, 1.0f});
  menu.BoxImg3 = &circle(*chest.child(0), "BoxImg3", {0.5f, 0.5f}, 240.0f, {0.0f, 30.0f}, kGold);
  menu.BoxImg2.get()->setActive(false);
  menu.BoxImg3.get()->setActive(false);
  Object* chestLayer = &chest;
  ui_kit::button(*chest.child(0), "RewardBoxClose", "ادامه", {0.5f, 0.0f}, {280.0f, 96.0f}, {0.0f, 90.0f})
      .onClick.add(menu, [&menu, chestLayer] {
        chestLayer->setActive(false);
        menu.CloseMainMenuPanel();
      });
  menu.RewardBoxPanel = &chest;

  Object& tutorial = canvas.addChild("TutorialBack");
  tutorial.add<ui::RectTransform>().stretch();
  auto& shade = tutorial.add<ui::Image>();
  shade.colour = {0.0f, 0.0f, 0.0f, 0.35f};
  shade.raycastTarget = false;  // the tutorial asks for taps on the pitch
  const std::array<const char*, 2> pages{"برای شوت روی صفحه بزن",
                                         "هر ضربه توپ را به سمت دیگر می‌برد"};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Object& page =
        popup(tutorial, "TutorialPage" + std::to_string(i), pages[i], {0.5f, 0.55f}, {640.0f, 160.0f});
    menu.TutorialPanel.emplace_back(&page);
  }
  bind(ui_kit::button(tutorial, "TutorialContinueBtn", "ادامه", {0.5f, 0.3f}, {280.0f, 96.0f}, {0.0f, 0.0f}),
       menu, &MainMenuHandler::TutorialPanelContinueBtn);
  tutorial.setActive(false);
  menu.TutorialBack = &tutorial;

  Object& challenge = canvas.addChild("ChallengeCanvas");
  challenge.add<ui::RectTransform>().stretch();
  challenge.setActive(false);
  menu.ChallengeCanvas = &challenge;

  menu.tournamentGiftPanel = &notice(canvas, "tournamentGiftPanel", "جایزه‌ی مسابقه", "");
  menu.CupRewardReport = &notice(canvas, "CupRewardReport", "جایزه‌ی جام", "");
  Object& success = notice(canvas, "Rewardcodesuccessful", "کد هدیه ثبت شد", "");
  auto& gift = success.add<game::giftPanel>();
  gift.ballNumber = &ui_kit::label(*success.child(0), "ballNumber", "", 40.0f, {0.5f, 0.5f}, {260.0f, 60.0f},
                                   {-120.0f, 20.0f}, kGold);
  gift.tricksNumber = &ui_kit::label(*success.child(0), "tricksNumber", "", 40.0f, {0.5f, 0.5f},
                                     {260.0f, 60.0f}, {120.0f, 20.0f}, kGold);
  menu.Rewardcodesuccessful = &success;
  menu.RewardcodeFail = &notice(canvas, "RewardcodeFail", "کد هدیه", "این کد درست نیست");
  menu.Profile = &notice(canvas, "Profile", "پروفایل بازیکن", "");
  menu.QuarnelAd = &notice(canvas, "QuarnelAd", "پیشنهاد ویژه", "");
}

void buildPopups(Object& canvas, MainMenuHandler& menu) {
  menu.OneBallRewardUi = &popup(canvas, "OneBallRewardUi", "+۱ توپ", {0.5f, 0.7f});
  Object& video = popup(canvas, "VideoBallRewardUi", "توپ جایزه", {0.5f, 0.62f}, {460.0f, 200.0f});
  video.findChild("VideoBallRewardUiText")
      ->get<ui::RectTransform>()
      ->place({0.5f, 0.5f}, {460.0f, 60.0f}, {0.0f, 50.0f});
  menu.VideoBallRewardText =
      &ui_kit::label(video, "VideoBallRewardText", "", 72.0f, {0.5f, 0.5f}, {300.0f, 100.0f}, {0.0f, -30.0f});
  menu.VideoBallRewardUi = &video;
  menu.NewBallAnim = &popup(canvas, "NewBallAnim", "توپ تازه باز شد!", {0.5f, 0.55f}, {540.0f, 120.0f});
  menu.NewMedalClaimAnim = &popup(canvas, "NewMedalClaimAnim", "جایزه‌ی مدال آماده است!",
                                  {0.5f, 0.5f}, {600.0f, 120.0f});
  menu.EachBall = &popup(canvas, "EachBall", "+۱ توپ در صندوقچه", {0.5f, 0.45f}, {520.0f, 110.0f});
}

void buildSharedPanels(Object& canvas, MainMenuHandler& menu) {
  Object& news = card(canvas, "newspanel", "خبر تازه", {640.0f, 820.0f});
  Object& newsBox = *news.child(0);
  menu.NewsTitle =
      &ui_kit::label(newsBox, "NewsTitle", "", 44.0f, {0.5f, 1.0f}, {580.0f, 80.0f}, {0.0f, -170.0f});
  auto& body = ui_kit::label(newsBox, "NewsBody", "", 34.0f, {0.5f, 0.5f}, {560.0f, 320.0f}, {0.0f, 0.0f},
                             {0.85f, 0.88f, 0.93f, 1.0f});
  body.alignment = ui::TextAlignment::UpperRight;
  menu.NewsBody = &body;
  auto& link =
      bind(ui_kit::button(newsBox, "LinkBtn", "بیشتر بخوان", {0.5f, 0.0f}, {260.0f, 92.0f}, {140.0f, 85.0f}),
           menu, &MainMenuHandler::openUrl);
  link.object().setActive(false);
  menu.LinkBtn = &link.object();
  bind(ui_kit::button(newsBox, "CloseNewsBtn", "بستن", {0.5f, 0.0f}, {220.0f, 92.0f}, {-150.0f, 85.0f},
                      colours::kButtonQuiet, colours::kText),
       menu, &MainMenuHandler::CloseNewsPanel);
  menu.newspanel = &news;

  Object& loading = ui_kit::modalPanel(canvas, "VideoLoadingPanel", {480.0f, 220.0f}, kCard);
  ui_kit::label(*loading.child(0), "VideoLoadingText", "کمی صبر کن…", 44.0f, {0.5f, 0.5f}, {440.0f, 100.0f});
  loading.setActive(false);
  menu.VideoLoadingPanel = &loading;

  Object& offline = card(canvas, "NoInternetPanel", "اتصال", {600.0f, 460.0f});
  Object& offlineBox = *offline.child(0);
  auto& messages = offline.add<game::panel_manager>();
  messages.error = &ui_kit::label(offlineBox, "error", std::string(game::panel_manager::kNoInternet), 38.0f,
                                  {0.5f, 0.5f}, {540.0f, 140.0f}, {0.0f, 15.0f});
  bind(ui_kit::button(offlineBox, "CloseNoInternetBtn", "باشه", {0.5f, 0.0f}, {240.0f, 92.0f}, {0.0f, 80.0f}),
       menu, &MainMenuHandler::CloseNoInternetPanel);
  menu.NoInternetPanel = &offline;
}

engine::Template gamemanagerTemplate(engine::World& world) {
  auto offset = static_cast<std::int32_t>(world.services().settings->integer("integrity.offset"));
  return [offset](Object& root) {
    root.add<game::gamemanager>().integrityOffset = offset;
    root.addChild("NetHandler");  // the server client joins this child
  };
}

engine::Template tapSound() {
  engine::SoundTemplate t;
  t.clipName = "tap";
  t.volume = 0.7f;
  return engine::makeSoundTemplate(t);
}

}  // namespace

Object& buildMainCanvas(engine::World& world, game::FootBallHandler& ball,
                        const std::function<void(Object& canvas)>& addCaptions) {
  auto root = world.createDetached("UICanvas");
  root->add<ui::Canvas>();
  root->add<ui::RectTransform>().stretch();
  auto& menu = root->add<MainMenuHandler>();
  menu.gamemanager = gamemanagerTemplate(world);
  menu.TapAudioEffect = tapSound();

  // The kick area covers the screen below the top bar; everything drawn later lies over it.
  Object& shoot = root->addChild("ShootTouch");
  auto& area = shoot.add<ui::RectTransform>();
  area.anchorMin = {0.0f, 0.0f};
  area.anchorMax = {1.0f, 0.88f};
  area.sizeDelta = {0.0f, 0.0f};
  shoot.add<game::MenuKickArea>();
  menu.ShootTouch = &shoot;

  buildHud(*root, menu);
  addCaptions(*root);
  buildBlockingPanels(*root, menu);
  buildMenu(*root, menu);
  buildPopups(*root, menu);
  buildSharedPanels(*root, menu);
  (void)ball;
  return world.adopt(std::move(root));
}

}  // namespace vandrel::scenes
