/*
 * Builds the cup card as a set of overlapping pages in one box and gives BoniadCup pointers to the
 * pages and to the widgets it works with. The pages start hidden, so none shows until one is
 * activated. Buttons are bound to BoniadCup methods; the builder itself switches no page and sends
 * nothing. cupCard does the shared work, and the two public functions then link the controller to
 * the main menu or to the record menu. The main menu's panels are looked up during the build, so
 * they must be added before it.
 */
#include "scenes/menus/cup/cup_builder.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_input.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/cup/boniad_cup.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/tournament/leaderboard_row.hpp"
#include "scenes/menus/scroll_cue.hpp"
#include "scenes/menus/tournament/tournament_builder.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;
using game::BoniadCup;

namespace {

constexpr glm::vec4 kField = theme::palette::kField;
constexpr glm::vec4 kHint = theme::palette::kHint;
constexpr glm::vec4 kOpenGreen = theme::palette::kGood;

// Stretched over the box, so an offset from the top or bottom edge means the same on every page.
// The pages cover each other completely, so no two should be active together.
Object& page(Object& box, const std::string& name) {
  Object& p = box.addChild(name);
  p.add<ui::RectTransform>().stretch();
  p.setActive(false);
  return p;
}

// The label is 200 high and y is its top edge, so a note at -220 reaches down to -420. One-line
// messages need a smaller box.
engine::ui::TextLabel& note(Object& parent, const std::string& name, const std::string& text, float y,
                            glm::vec4 colour = colours::kText, float size = 32.0f) {
  auto& l = ui_kit::label(parent, name, text, size, {0.5f, 1.0f}, {560.0f, 200.0f}, {0.0f, y}, colour);
  return l;
}

// A one-line entry that shows what was typed (ASCII or Persian digits), with its hint while empty.
ui::TextInput& entry(Object& parent, BoniadCup& cup, const std::string& name, const std::string& hint,
                     float y, std::size_t limit) {
  Object& field = ui_kit::box(parent, name, {0.5f, 1.0f}, {420.0f, 92.0f}, {0.0f, y}, kField);
  field.get<ui::Image>()->cornerRadius = theme::radius::kButton;
  auto& input = field.add<ui::TextInput>();
  input.characterLimit = limit;
  input.characterFilter = ui::TextInput::isDigit;
  input.keyboard = ui::KeyboardHint::Phone;
  auto& shown =
      ui_kit::label(field, name + "Text", hint, 38.0f, {0.5f, 0.5f}, {400.0f, 80.0f}, {0.0f, 0.0f}, kHint);
  // The input draws what is typed; the hint shows only while it is empty. Latin digits show as
  // Persian ones (every send reads them back as ASCII).
  Object* hintObject = &shown.object();
  ui::TextInput* self = &input;
  input.onValueChanged.add(cup, [hintObject, self](const std::string& text) {
    hintObject->setActive(text.empty());
    std::string persian = base::persianDigits(text);
    // Writing back only on a difference ends the loop if setText raises onValueChanged again:
    // "0912" becomes "۰۹۱۲", and on the second pass nothing is left to convert.
    if (persian != text) self->setText(persian);
  });
  return input;
}

// Builds the steps Register, PhoneNumber and EnterCode. Their buttons call OpenPhoneNumber,
// OpenEnterCode and SendCode in turn, and ChangeNumber goes back through OpenPhoneNumber. The
// buttons pass no arguments, so the controller has to read the typed text from the input fields
// stored in it.
void buildRegistration(Object& box, BoniadCup& cup) {
  Object& reg = page(box, "Register");
  note(reg, "RegisterText",
       "جام فقط برای بازیکنانی است که "
       "شماره‌ی موبایلشان را تأیید "
       "کرده‌اند. نفرات برتر جایزه‌ی "
       "واقعی می‌گیرند.",
       -220.0f);
  ui_kit::bind(ui_kit::button(reg, "OpenPhoneNumber", "ثبت شماره‌ی موبایل", {0.5f, 1.0f},
                              {360.0f, 96.0f}, {0.0f, -450.0f}),
               cup, &BoniadCup::OpenPhoneNumber);
  ui_kit::bind(ui_kit::button(reg, "RulesFromRegister", "قوانین جام", {0.5f, 1.0f}, {360.0f, 84.0f},
                              {0.0f, -570.0f}, colours::kButtonQuiet, colours::kText),
               cup, &BoniadCup::OpenImageRules);
  cup.Register = &reg;

  Object& phone = page(box, "PhoneNumber");
  note(phone, "PhoneNumberText",
       "شماره‌ی موبایلت را وارد کن (۱۱ رقم، مثل ۰۹۱۲۱۲۳۴۵۶۷)",
       -220.0f);
  // The limit of 11 repeats the length named in the text above and in WrongNumber below; a new
  // length means changing all three.
  cup.InputFieldPhonenumber = &entry(phone, cup, "InputFieldPhonenumber", "۰۹۱۲۱۲۳۴۵۶۷", -440.0f, 11);
  ui_kit::bind(ui_kit::button(phone, "OpenEnterCode", "ارسال کد تأیید", {0.5f, 1.0f}, {360.0f, 96.0f},
                              {0.0f, -560.0f}),
               cup, &BoniadCup::OpenEnterCode);
  cup.PhoneNumber = &phone;
  auto& wrongNumber = note(phone, "WrongNumber", "شماره‌ی موبایل باید ۱۱ رقم باشد",
                           -680.0f, colours::kWarning, 30.0f);
  wrongNumber.object().get<ui::RectTransform>()->sizeDelta.y = 50.0f;
  wrongNumber.object().setActive(false);
  cup.WrongNumber = &wrongNumber.object();

  Object& code = page(box, "EnterCode");
  note(code, "EnterCodeText", "کد تأییدی که با پیامک برایت فرستادیم را وارد کن", -220.0f);
  cup.InputFieldverification = &entry(code, cup, "InputFieldverification", "کد تأیید", -460.0f, 6);
  ui_kit::bind(ui_kit::button(code, "SendCode", "تأیید", {0.5f, 1.0f}, {360.0f, 96.0f}, {0.0f, -570.0f}), cup,
               &BoniadCup::SendCode);
  auto& resend = ui_kit::button(code, "ButtonResendcode", "", {0.5f, 1.0f}, {360.0f, 80.0f}, {0.0f, -670.0f},
                                colours::kButtonQuiet, colours::kText);
  ui_kit::bind(resend, cup, &BoniadCup::ResendCode);
  cup.ButtonResendcode = &resend;
  // The button was made with an empty caption because its own label doubles as Timer. It is found
  // by the button's name plus "Text", so renaming the button means changing this lookup too.
  cup.Timer = resend.object().findChild("ButtonResendcodeText")->get<ui::TextLabel>();
  cup.Timer.get()->text = "دریافت مجدد کد تایید";
  ui_kit::bind(ui_kit::button(code, "ChangeNumber", "تغییر شماره", {0.5f, 1.0f}, {360.0f, 60.0f},
                              {0.0f, -755.0f}, colours::kButtonQuiet, colours::kText),
               cup, &BoniadCup::OpenPhoneNumber);
  auto& wrong = note(code, "WrongCode", "کد وارد شده درست نیست", -405.0f, colours::kWarning, 30.0f);
  // A top edge of -405 and a height of 50 end at -455, just above the input at -460. At the 200
  // set by note, the label would lie over the input and part of the button below.
  wrong.object().get<ui::RectTransform>()->sizeDelta.y = 50.0f;
  wrong.object().setActive(false);
  cup.WrongCode = &wrong.object();
  cup.EnterCode = &code;
}

// Builds two separate pages: Enter leads to the cup scene through OpenCupScene, and EnterCup
// starts a run through StartBtn. Nothing here checks whether the cup is open or takes any balls.
void buildEntrance(Object& box, BoniadCup& cup) {
  Object& enter = page(box, "Enter");
  note(enter, "EnterText",
       "شماره‌ات تأیید شد. حالا می‌توانی در جام بازی کنی.", -220.0f,
       kOpenGreen);
  auto& go = ui_kit::button(enter, "CupEnterBtn", "", {0.5f, 1.0f}, {400.0f, 110.0f}, {0.0f, -430.0f});
  ui_kit::bind(go, cup, &BoniadCup::OpenCupScene);
  // Two captions share one spot on a button without its own text. Both go to the controller, so
  // the wording can change while the button stays; they must not be visible together.
  auto& open = ui_kit::label(go.object(), "ImageEnter", "ورود به جام", 40.0f, {0.5f, 0.5f}, {380.0f, 100.0f},
                             {0.0f, 0.0f}, colours::kDarkText);
  auto& closed = ui_kit::label(go.object(), "ImageNotactive", "جام هنوز باز نیست", 36.0f, {0.5f, 0.5f},
                               {380.0f, 100.0f}, {0.0f, 0.0f}, colours::kDarkText);
  cup.ImageEnter = &open.object();
  cup.ImageNotactive = &closed.object();
  ui_kit::bind(ui_kit::button(enter, "OpenLeaderBoards", "جدول جام", {0.5f, 1.0f}, {360.0f, 84.0f},
                              {0.0f, -570.0f}, colours::kButtonQuiet, colours::kText),
               cup, &BoniadCup::OpenLeaderBoards);
  ui_kit::bind(ui_kit::button(enter, "RulesFromEnter", "قوانین جام", {0.5f, 1.0f}, {360.0f, 84.0f},
                              {0.0f, -670.0f}, colours::kButtonQuiet, colours::kText),
               cup, &BoniadCup::OpenImageRules);
  cup.Enter = &enter;

  // The cup scene's entry view: a run costs balls.
  Object& entry = page(box, "EnterCup");
  // The price of 10 balls is only wording here and is repeated in RulesText, so a changed price
  // has to be edited in both.
  note(entry, "EnterCupText",
       "هر بار بازی در جام ۱۰ توپ هزینه "
       "دارد. بهترین رکوردت در جدول جام "
       "ثبت می‌شود.",
       -220.0f);
  ui_kit::bind(ui_kit::button(entry, "StartBtn", "شروع بازی", {0.5f, 1.0f}, {360.0f, 96.0f}, {0.0f, -450.0f}),
               cup, &BoniadCup::StartBtn);
  cup.EnterCup = &entry;
}

void buildBoard(Object& box, BoniadCup& cup) {
  Object& boards = page(box, "LeaderBoards");
  Object& view = boards.addChild("CupListView");
  boardHeader(boards, -215.0f);
  view.add<ui::RectTransform>().place({0.5f, 1.0f}, {580.0f, 384.0f}, {0.0f, -250.0f});
  auto& scroll = view.add<ui::ScrollList>();
  auto& content = view.addChild("BestList").add<ui::RectTransform>();
  // Anchors and pivot hold the content to the view's top at full width. A zero sizeDelta gives it
  // no height yet; height set later grows downward and keeps the first row at the top.
  content.anchorMin = {0.0f, 1.0f};
  content.anchorMax = {1.0f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  content.sizeDelta = {0.0f, 0.0f};
  scroll.content = &content;
  addScrollCue(view, scroll);
  cup.BestList = &scroll;
  // The spacing is also the prefab's row height, so rows meet without gaps or overlap. The view is
  // 384 high and shows six rows of 64.
  cup.distance = 64.0f;
  cup.ElementPrefab = leaderboardRow(580.0f, cup.distance);
  ui_kit::label(boards, "PlayerRecordCaption", "رتبه‌ی من", 26.0f, {0.5f, 0.0f}, {560.0f, 36.0f},
                {0.0f, 299.0f}, colours::kNote);
  Object& own = boards.addChild("PlayerRecord");
  // leaderboardRow returns a function that fills an object; ElementPrefab stores one, while this
  // one runs at once. It must come first, as the lines below fetch the components it adds and then
  // override its place and colour.
  leaderboardRow(580.0f, 78.0f)(own);
  own.get<ui::RectTransform>()->place({0.5f, 0.0f}, {580.0f, 72.0f}, {0.0f, 218.0f});
  own.get<ui::Image>()->colour = {0.20f, 0.28f, 0.16f, 1.0f};
  cup.PlayerRecord = own.get<game::UILeaderboardElementHandler>();
  ui_kit::bind(ui_kit::button(boards, "BoardToEnter", "بازگشت به جام", {0.5f, 0.0f}, {300.0f, 56.0f},
                              {0.0f, 152.0f}, colours::kButtonQuiet, colours::kText),
               cup, &BoniadCup::OpenEnterFromBoard);
  cup.LeaderBoards = &boards;
}

// Not one of the pages, but a box in the card's middle that can open over them. Register and Enter
// both have a button for it, and closing it needs no page change.
void buildRules(Object& box, BoniadCup& cup) {
  Object& rules =
      ui_kit::box(box, "ImageRules", {0.5f, 0.5f}, {600.0f, 940.0f}, {0.0f, 0.0f}, colours::kPanel);
  ui_kit::label(rules, "RulesTitle", "قوانین جام", 48.0f, {0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -80.0f},
                colours::kGold);
  auto& text = ui_kit::label(rules, "RulesText",
                             "۱. فقط با شماره‌ی موبایل تأییدشده "
                             "می‌توانی در جام بازی کنی.\n"
                             "۲. هر بار بازی ۱۰ توپ هزینه دارد.\n"
                             "۳. بهترین رکوردت در جدول جام "
                             "ثبت می‌شود.\n"
                             "۴. نفر اول ساعت هوشمند، نفر دوم "
                             "هندزفری بلوتوثی و نفر سوم شارژر "
                             "همراه می‌گیرد.\n"
                             "۵. جایزه‌ها با همین شماره "
                             "هماهنگ می‌شوند.",
                             30.0f, {0.5f, 0.5f}, {540.0f, 560.0f}, {0.0f, 30.0f});
  text.alignment = ui::TextAlignment::MiddleRight;
  ui_kit::bind(ui_kit::button(rules, "CloseImageRules", "بستن", {0.5f, 0.0f}, {240.0f, 88.0f}, {0.0f, 80.0f}),
               cup, &BoniadCup::CloseImageRules);
  rules.setActive(false);
  cup.ImageRules = &rules;
}

}  // namespace

namespace {

// The card with its pages; the canvas's builder links it to its menu.
std::pair<Object*, BoniadCup*> cupCard(Object& parent, glm::vec2 size) {
  Object& layer = ui_kit::card(parent, "CupPanel", "جام", size);
  Object& box = *layer.child(0);
  auto& cup = layer.add<BoniadCup>();
  cup.CupDateText = &ui_kit::label(box, "CupDateText", "", 30.0f, {0.5f, 1.0f}, {580.0f, 70.0f},
                                   {0.0f, -140.0f}, colours::kNote);
  buildRegistration(box, cup);
  buildEntrance(box, cup);
  buildBoard(box, cup);
  ui_kit::bind(ui_kit::button(box, "CupClose", "بازگشت", {0.5f, 0.0f}, {240.0f, 90.0f}, {0.0f, 60.0f},
                              colours::kButtonQuiet, colours::kText),
               cup, &BoniadCup::Close);
  // Added last, so the rules box comes after the pages and the close button among the siblings and
  // is drawn over them.
  buildRules(box, cup);
  return {&layer, &cup};
}

}  // namespace

void buildCupPanel(Object& menuPanel, game::MainMenuHandler& menu) {
  auto [layer, cup] = cupCard(menuPanel, ui_kit::kCardSize);
  cup->menu = &menu;
  cup->stack = menu.panel<game::MenuPages>();
  cup->connection = menu.panel<game::ConnectionPanel>();
  menu.panel<game::MenuPages>()->addPage(*cup, false);
  menu.panel<game::MenuOpeners>()->CupPanel = layer;
  game::registerPanel(menu.object(), "cup", *cup);
}

// Sets recordMenu alone: menu, stack and connection keep their defaults, and the panel joins no
// page stack here. BoniadCup methods that use those links must allow for this second home. The
// caller receives the layer.
Object& buildRecordCupPanel(Object& canvas, game::RecMainMenuHandler& menu) {
  auto [layer, cup] = cupCard(canvas, ui_kit::kCardSize);
  cup->recordMenu = &menu;
  return *layer;
}

}  // namespace vandrel::scenes
