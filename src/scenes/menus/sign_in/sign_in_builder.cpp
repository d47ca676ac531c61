/*
 * Builds two separate things: a dialog object that outlives scene changes, and the sign-in
 * controls that belong to one menu's profile card. The dialog is found by name or built once, with
 * its view component on the root and its visuals on a child layer that starts hidden. The card's
 * controls share one script, which gets handles to the button, its caption and the signed-in
 * group. The choice between server and phone progress is a further panel, built last and tied back
 * to the profile card. The profile card must therefore exist before the sign-in parts are built.
 */
#include "scenes/menus/sign_in/sign_in_builder.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/sign_in/progress_choice_panel.hpp"
#include "game/menus/sign_in/signin_dialog_view.hpp"
#include "game/menus/sign_in/signin_script.hpp"
#include "game/menus/sign_in/silently_signin.hpp"
#include "game/net/account_flows.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

namespace kit = ui_kit;
namespace colours = ui_kit::colours;
using engine::Object;
namespace ui = engine::ui;

namespace {

// Fills the layer under `root` and gives `view` its handles to the address input, the warning and
// the layer. The view sits on the root, so turning the layer off hides the dialog without turning
// off the object that carries the view.
void buildDialog(Object& root, game::SigninDialogView& view) {
  Object& layer = root.addChild("SigninDialogCanvas");
  layer.add<ui::Canvas>().sortOrder = kSigninDialogSortOrder;
  layer.add<ui::RectTransform>().stretch();
  Object& modal = kit::modalPanel(layer, "SigninDialog", {620.0f, 560.0f}, colours::kCard);
  // The modal's first child is the visible box. Contents go there, so that the anchors below are
  // measured from the box and not from the whole layer.
  Object& box = *modal.child(0);
  kit::label(box, "SigninDialogTitle", "ورود به حساب", 44.0f, {0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -60.0f},
             colours::kGold);
  kit::label(box, "SigninDialogNote", "نشانی ایمیلت را بنویس", 32.0f, {0.5f, 1.0f}, {560.0f, 60.0f},
             {0.0f, -140.0f}, colours::kNote);
  Object& entry =
      kit::box(box, "SigninAddress", {0.5f, 0.5f}, {540.0f, 90.0f}, {0.0f, 20.0f}, theme::palette::kField);
  entry.get<ui::Image>()->cornerRadius = 20.0f;
  auto& input = entry.add<ui::TextInput>();
  input.characterLimit = 254;
  // Lets through '!' (0x21) to '~' (0x7E). A space, a control character, DEL or a Persian letter
  // is dropped as it is typed.
  input.characterFilter = [](char32_t c) { return c > U' ' && c < 0x7f; };  // an address is ASCII, unbroken
  view.address = &input;
  auto& warning = kit::label(box, "SigninDialogWarning", "این نشانی ایمیل درست نیست", 28.0f, {0.5f, 0.5f},
                             {540.0f, 50.0f}, {0.0f, -60.0f}, colours::kWarning);
  // Hidden from the start, since nothing has been entered yet; the view keeps the handle so that
  // it can bring the warning up.
  warning.object().setActive(false);
  view.warning = &warning;
  kit::bind(kit::button(box, "SigninDialogOkBtn", "ورود", {0.5f, 0.0f}, {240.0f, 96.0f}, {130.0f, 80.0f}),
            view, &game::SigninDialogView::Confirm);
  kit::bind(kit::button(box, "SigninDialogCancelBtn", "انصراف", {0.5f, 0.0f}, {240.0f, 96.0f},
                        {-130.0f, 80.0f}, colours::kButtonQuiet, colours::kText),
            view, &game::SigninDialogView::Cancel);
  view.screen = &layer;
  layer.setActive(false);
}

// Builds the panel that asks which progress to keep, with one row for each side's level and a
// button for each answer. The menu must already carry its `MenuPages`, because the last line adds
// the panel to it without a check.
void buildChoicePanel(Object& menuPanel, game::MainMenuHandler& menu, Object& profile) {
  // Positions are of the edge nearest the anchor.
  Object& layer = kit::card(menuPanel, "override_panel", "کدام پیشرفت بماند؟", {620.0f, 820.0f});
  Object& box = *layer.child(0);
  auto& choice = layer.add<game::ProgressChoicePanel>();
  game::registerPanel(menu.object(), "sign_in", choice);
  // The panel is opened from the profile card, so it is given that card as the place to go back
  // to.
  choice.returnTo = &profile;
  kit::label(box, "override_note", "این حساب روی سرور پیشرفت دیگری دارد", 30.0f, {0.5f, 1.0f},
             {580.0f, 60.0f}, {0.0f, -150.0f}, colours::kNote);
  // A row: the caption on the right, the level in its own box on the left.
  auto side = [&](const std::string& name, const char* caption, float top) -> ui::TextLabel& {
    // `name` is the stem for the whole row: "server_best_level" gives "server_best_levelRow",
    // "server_best_levelCaption" and "server_best_levelBox", while the label for the number takes
    // the bare name. The label starts empty.
    Object& row = kit::box(box, name + "Row", {0.5f, 1.0f}, {540.0f, 110.0f}, {0.0f, top}, colours::kPanel);
    row.get<ui::Image>()->cornerRadius = 20.0f;
    kit::label(row, name + "Caption", caption, 34.0f, {1.0f, 0.5f}, {330.0f, 90.0f}, {-30.0f, 0.0f});
    Object& pill = kit::box(row, name + "Box", {0.0f, 0.5f}, {150.0f, 80.0f}, {20.0f, 0.0f}, colours::kCard);
    pill.get<ui::Image>()->cornerRadius = 16.0f;
    return kit::label(pill, name, "", 56.0f, {0.5f, 0.5f}, {150.0f, 80.0f}, {0.0f, 0.0f}, colours::kGold);
  };
  // Rows are 110 high and start 130 apart: the first covers 240 to 350 below the top and the
  // second starts at 370, which leaves a gap of 20.
  choice.server_best_level = &side("server_best_level", "مرحله روی سرور", -240.0f);
  choice.phone_best_level = &side("phone_best_level", "مرحله روی گوشی", -370.0f);
  // Two buttons 260 wide centred at 140 and -140 cover 10 to 270 on either side, so 20 is left
  // between them and they stay inside the 620 wide card.
  auto& server =
      kit::button(box, "ButtonUseServer", "پیشرفت سرور", {0.5f, 0.0f}, {260.0f, 96.0f}, {140.0f, 190.0f});
  auto& phone =
      kit::button(box, "ButtonUsePhone", "پیشرفت گوشی", {0.5f, 0.0f}, {260.0f, 96.0f}, {-140.0f, 190.0f});
  auto& back = kit::button(box, "ButtonReturn", "بازگشت", {0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 60.0f},
                           colours::kButtonQuiet, colours::kText);
  // The two captions are long for their buttons: a size that leaves a margin on both sides.
  for (ui::Button* b : {&server, &phone}) b->object().child(0)->get<ui::TextLabel>()->fontSize = 34.0f;
  kit::bind(server, choice, &game::ProgressChoicePanel::UseServer);
  kit::bind(phone, choice, &game::ProgressChoicePanel::UsePhone);
  kit::bind(back, choice, &game::ProgressChoicePanel::Return);
  choice.ButtonUseServer = &server;
  choice.ButtonUsePhone = &phone;
  choice.ButtonReturn = &back;
  menu.panel<game::MenuPages>()->addPage(choice);
}

}  // namespace

// Looks the name up before building, so a second call, say from the next scene, gets the existing
// object and no second dialog. The tree is put together detached and adopted when its handles are
// set; it is marked persistent after that, once it belongs to the world.
Object& ensureSigninDialog(engine::World& world) {
  if (Object* existing = world.find("SigninDialog")) return *existing;
  auto root = world.createDetached("SigninDialog");
  root->add<game::silently_signin>();
  buildDialog(*root, root->add<game::SigninDialogView>());
  Object& made = world.adopt(std::move(root));
  world.markPersistent(made);
  return made;
}

// Needs the openers holder with its `TotalProfilePanel` already set. Without either it returns
// with nothing built, the choice panel included.
void buildSignInParts(Object& menuPanel, game::MainMenuHandler& menu) {
  game::MenuOpeners* openers = menu.panel<game::MenuOpeners>();
  Object* profile = openers ? openers->TotalProfilePanel.get() : nullptr;
  if (!profile) return;
  // On the card's account tab when it has one, under its notes; else low on the card.
  Object* page = profile->child(0)->findChild("TabFrame/ProfilePage1");
  // With the account tab the group stands 20 above the foot of that page and is 240 high; without
  // it the group hangs on the card's box, 320 high and below the centre.
  Object& holder = (page ? *page : *profile->child(0)).addChild("SignInGroup");
  if (page)
    holder.add<ui::RectTransform>().place({0.5f, 0.0f}, {600.0f, 240.0f}, {0.0f, 20.0f});
  else
    holder.add<ui::RectTransform>().place({0.5f, 0.5f}, {600.0f, 320.0f}, {0.0f, -190.0f});
  auto& script = holder.add<game::SigninScript>();
  auto& button =
      kit::button(holder, "ButtonSignin", "ورود به حساب", {0.5f, 0.5f}, {420.0f, 100.0f}, {0.0f, 60.0f});
  script.google_signin = &button;
  // The kit names a button's caption after the button, with "Text" added. Renaming the button
  // means changing this lookup too, as its result is used without a check.
  script.google_text = button.object().findChild("ButtonSigninText")->get<ui::TextLabel>();

  // The signed-in group stretches over the same holder as the sign-in button, and its text falls
  // where the button stands, so the two can't be up together without covering each other.
  Object& done = holder.addChild("SignInDone");
  done.add<ui::RectTransform>().stretch();
  kit::label(done, "SignInDoneText", "حساب شما وصل است", 34.0f, {0.5f, 1.0f}, {560.0f, 60.0f}, {0.0f, -40.0f},
             colours::kNote);
  // The script is both the listener's owner and what the lambda refers to. With no net handler in
  // the world, a tap does nothing.
  kit::button(done, "ProgressChoiceBtn", "انتخاب پیشرفت", {0.5f, 0.5f}, {270.0f, 90.0f}, {-145.0f, -30.0f})
      .onClick.add(script, [&script] {
        if (auto* net = game::net::netHandler(script.world())) game::net::user_best_level(*net);
      });
  kit::bind(kit::button(done, "ButtonSignOut", "خروج از حساب", {0.5f, 0.5f}, {270.0f, 90.0f},
                        {145.0f, -30.0f}, colours::kButtonQuiet, colours::kText),
            script, &game::SigninScript::OnSignOut);
  // The script gets the group before it is turned off, so it can show it later; at the start the
  // sign-in button stands alone.
  script.done = &done;
  done.setActive(false);

  buildChoicePanel(menuPanel, menu, *profile);
}

}  // namespace vandrel::scenes
