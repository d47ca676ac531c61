/*
 * Builds the free-ball card, a column of five offers with text on the right and a control on the
 * left, plus the chance wheel's card inside the same layer. FreeBallPanel keeps handles to the
 * controls and clock labels, so a row can change state without being rebuilt; the states of a row
 * share one spot and one of them is shown at first. MenuPages and MenuOpeners must already be on
 * the menu. The home page and the profile should be built earlier too, because their links are
 * taken once and skipped when absent.
 */
#include "scenes/menus/free_balls/free_balls_builder.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "game/menus/free_balls/free_ball_panel.hpp"
#include "game/menus/free_balls/insta_menu_button.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/menus/profile/social_panels.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;

namespace {

constexpr glm::vec4 kDone = theme::palette::kGoodDeep;

// One offer a row, down the card from under its title.
Object& offerRow(Object& card, layout::List& rows, const std::string& name, const std::string& heading) {
  // The list hands out places in turn, so the order of offerRow calls is the order on the card. Of
  // the 580 width, texts take the right 354 with their margin and a 190-wide control ends at 214
  // from the left, leaving 12 between them.
  Object& row = ui_kit::roundedBox(card, name, rows.next(124.0f, 580.0f), theme::palette::kRaised,
                                   theme::radius::kCard);
  // Texts on the right, the offer's control on the left (anchored positions are edges here).
  auto& title =
      ui_kit::label(row, name + "Heading", heading, 32.0f, {1.0f, 0.5f}, {330.0f, 54.0f}, {-24.0f, 22.0f});
  title.alignment = ui::TextAlignment::MiddleRight;
  return row;
}

ui::TextLabel& note(Object& row, const std::string& name, const std::string& text) {
  auto& l =
      ui_kit::label(row, name, text, 26.0f, {1.0f, 0.5f}, {330.0f, 44.0f}, {-24.0f, -26.0f}, colours::kNote);
  l.alignment = ui::TextAlignment::MiddleRight;
  return l;
}

// A clock "h : m : s" of three labels, read right to left as hours first.
void clock(Object& parent, const std::string& prefix, engine::Handle<ui::TextLabel>& h,
           engine::Handle<ui::TextLabel>& m, engine::Handle<ui::TextLabel>& s) {
  const char* names[3] = {"hour", "min", "sec"};
  // Pointers to the caller's handles, so the assignment in the loop fills the panel's own fields.
  engine::Handle<ui::TextLabel>* into[3] = {&h, &m, &s};
  const char* units[3] = {"ساعت", "دقیقه", "ثانیه"};
  for (int i = 0; i < 3; ++i) {
    // Gives 60, 0 and -60, which puts hours rightmost. Three labels of 60 take 180 of the 190-wide
    // boxes that hold the clocks.
    const float x = 60.0f - 60.0f * static_cast<float>(i);
    *into[i] = &ui_kit::label(parent, prefix + names[i], "", 34.0f, {0.5f, 0.5f}, {60.0f, 44.0f}, {x, 10.0f},
                              colours::kGold);
    ui_kit::label(parent, prefix + names[i] + "Unit", units[i], 20.0f, {0.5f, 0.5f}, {64.0f, 30.0f},
                  {x, -24.0f}, colours::kNote);
  }
}

// The claimed and not-claimed marks of a one-time reward, at the row's left.
void claimMarks(Object& row, const std::string& prefix, engine::Handle<Object>& claimed,
                engine::Handle<Object>& open, game::FreeBallPanel& panel,
                void (game::FreeBallPanel::*action)()) {
  // Both marks occupy the same place and run the same action, so the claimed one can still be
  // pressed. The bound method has to tell the two cases apart.
  auto& go = ui_kit::bind(
      ui_kit::button(row, "NotClaimed" + prefix, "۵ توپ بگیر", {0.0f, 0.5f}, {190.0f, 84.0f}, {24.0f, 0.0f}),
      panel, action);
  open = &go.object();
  auto& done = ui_kit::bind(ui_kit::button(row, "Claimed" + prefix, "گرفتی", {0.0f, 0.5f}, {190.0f, 84.0f},
                                           {24.0f, 0.0f}, kDone, colours::kText),
                            panel, action);
  // A new row shows the offer as open; the marks are swapped through the two handles.
  done.object().setActive(false);
  claimed = &done.object();
}

}  // namespace

void buildFreeBallPanel(Object& menuPanel, game::MainMenuHandler& menu, game::SocialPanels& social) {
  Object& layer = ui_kit::card(menuPanel, "FreeBallPanel", "توپ رایگان");
  Object& card = *layer.child(0);
  auto& p = layer.add<game::FreeBallPanel>();
  game::registerPanel(menu.object(), "free_balls", p);
  p.stack = menu.panel<game::MenuPages>();
  p.hud = menu.panel<game::Hud>();
  // Without a home page, or a FreeBallBtn on it, BallBtn stays unset and the build goes on.
  if (engine::Object* home = menu.panel<game::MenuPages>()->home.get())
    if (engine::Object* b = home->findChild("FreeBallBtn")) p.BallBtn = b->get<ui::Button>();
  // Taken once: a profile put into social after this call is not picked up.
  if (game::profile* own = social.TotalProfilePanel.get()) p.profilePanel = &own->object();

  layout::List rows(165.0f, 12.0f);
  Object& insta = offerRow(card, rows, "InstagramOffer", "صفحه‌ی ما را دنبال کن");
  note(insta, "InstagramNote", "یک بار، ۵ توپ");
  claimMarks(insta, "Instagram", p.ClaimedInstagram, p.NotClaimedInstagram, p,
             &game::FreeBallPanel::OpenInstagram);

  Object& channel = offerRow(card, rows, "TlegramOffer", "به کانال ما بپیوند");
  note(channel, "TlegramNote", "یک بار، ۵ توپ");
  claimMarks(channel, "Tlegram", p.ClaimedTlegram, p.NotClaimedTlegram, p,
             &game::FreeBallPanel::OpenTelegram);

  Object& voice = offerRow(card, rows, "VoiceOffer", "حالت صدا");
  // The 23 hours here and the 3 hours in the wheel's row are only wording, so a change to either
  // wait must be made in the text as well.
  note(voice, "VoiceNote", "هر ۲۳ ساعت یک بار");
  Object& voiceOff =
      ui_kit::box(voice, "OffMode", {0.0f, 0.5f}, {190.0f, 96.0f}, {24.0f, 0.0f}, colours::kPanel);
  voiceOff.get<ui::Image>()->cornerRadius = theme::radius::kCell;
  clock(voiceOff, "T", p.Thour, p.Tmin, p.Tsec);
  // With the clock hidden and the button shown, the offer reads as available until the two are
  // switched. The wheel's row starts the same way.
  voiceOff.setActive(false);
  p.OffMode = &voiceOff;
  auto& voiceOn =
      ui_kit::bind(ui_kit::button(voice, "Onmode", "باز است", {0.0f, 0.5f}, {190.0f, 84.0f}, {24.0f, 0.0f}),
                   p, &game::FreeBallPanel::VoiceModeBtn);
  p.Onmode = &voiceOn.object();

  Object& wheel = offerRow(card, rows, "WheelOffer", "گردونه‌ی شانس");
  note(wheel, "WheelNote", "هر ۳ ساعت یک بار");
  Object& wheelOff =
      ui_kit::box(wheel, "ChaceWheelOff", {0.0f, 0.5f}, {190.0f, 96.0f}, {24.0f, 0.0f}, colours::kPanel);
  wheelOff.get<ui::Image>()->cornerRadius = theme::radius::kCell;
  clock(wheelOff, "CWT", p.CWThour, p.CWTmin, p.CWTsec);
  wheelOff.setActive(false);
  p.ChaceWheelOff = &wheelOff;
  auto& wheelOn = ui_kit::bind(
      ui_kit::button(wheel, "ChaceWheelOn", "بچرخان", {0.0f, 0.5f}, {190.0f, 84.0f}, {24.0f, 0.0f}), p,
      &game::FreeBallPanel::ChanceWheelBtn);
  p.ChaceWheelOn = &wheelOn.object();

  Object& link = offerRow(card, rows, "LoginGiftOffer", "هدیه‌ی ورود به حساب");
  // This row has three states in one place: NoLogin, the LoginGift box with the code, and the
  // GiftClimed line. Only NoLogin starts active.
  auto& noLogin = ui_kit::bind(ui_kit::button(link, "NoLogin", "وارد شو", {0.0f, 0.5f}, {190.0f, 84.0f},
                                              {24.0f, 0.0f}, colours::kButtonQuiet, colours::kText),
                               p, &game::FreeBallPanel::openProfilePanel);
  p.NoLogin = &noLogin.object();
  p.gmailGiftBtn = &noLogin;
  Object& gift =
      ui_kit::box(link, "LoginGift", {0.0f, 0.5f}, {200.0f, 100.0f}, {24.0f, 0.0f}, colours::kPanel);
  gift.get<ui::Image>()->cornerRadius = theme::radius::kCell;
  ui_kit::label(gift, "LoginGiftNote", "کد هدیه‌ی تو", 22.0f, {0.5f, 1.0f}, {190.0f, 34.0f},
                {0.0f, -6.0f}, colours::kNote);
  // Small enough that an 11-letter code such as "LINK-EFVJEM" stays on one line in its box.
  p.GiftCode = &ui_kit::label(gift, "GiftCode", "", 26.0f, {0.5f, 0.0f}, {190.0f, 50.0f}, {0.0f, 8.0f},
                              colours::kGold);
  gift.setActive(false);
  p.LoginGift = &gift;
  auto& used = ui_kit::label(link, "GiftClimed", "هدیه را گرفتی", 28.0f, {0.0f, 0.5f}, {200.0f, 60.0f},
                             {24.0f, 0.0f}, kDone);
  used.object().setActive(false);
  p.GiftClimed = &used.object();
  note(link, "LoginGiftNoteText", "یک کد هدیه برای حساب تو");

  ui_kit::bind(ui_kit::button(card, "FreeBallCloseBtn", "بازگشت", {0.5f, 0.0f}, {300.0f, 80.0f},
                              {0.0f, 30.0f}, colours::kButtonQuiet, colours::kText),
               p, &game::FreeBallPanel::Close);
  // The chance wheel lives inside this panel; Back and the exit button close it first.
  p.chanceWheelPanel = &ui_kit::card(layer, "chanceWheelPanel", "گردونه‌ی شانس");
  // Bound to CloseChanceWheel and not to the Close of the outer card's button, so leaving the
  // wheel can be handled apart from leaving the panel.
  ui_kit::bind(ui_kit::button(*p.chanceWheelPanel.get()->child(0), "ChanceWheelCloseBtn", "بستن",
                              layout::bottom({300.0f, 80.0f}, 0.0f, 30.0f), theme::palette::kQuiet, theme::palette::kText),
               p, &game::FreeBallPanel::CloseChanceWheel);
  menu.panel<game::MenuPages>()->addPage(p);
  menu.panel<game::MenuOpeners>()->FreeBallPanel = &layer;

  // The home page's own way to the social page, beside the game's title.
  if (engine::Object* home = menu.panel<game::MenuPages>()->home.get()) {
    // The handler sits on the home page and not on this panel, so its button does not depend on
    // the free-ball page being open. It reaches the offers through freeBalls.
    auto& menuButton = home->add<game::InstaMenuBtnHandler>();
    menuButton.freeBalls = &p;
    auto& b =
        ui_kit::bind(ui_kit::button(*home, "InstaMenuBtn", "صفحه‌ی ما", {0.0f, 0.5f},
                                    {190.0f, 70.0f}, {24.0f, 390.0f}, colours::kButtonQuiet, colours::kText),
                     menuButton, &game::InstaMenuBtnHandler::GoToInstaBtn);
    menuButton.Btn = &b.object();
    menuButton.Reward = &ui_kit::newItemMark(b.object(), "InstaMenuBtnReward");
  }
  // Completes the two-way link: the panel took its profile from social above, and social now gets
  // the panel.
  social.freeBalls = &p;
}

}  // namespace vandrel::scenes
