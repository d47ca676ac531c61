/*
 * Builds two menu layers, the player's own tabbed profile and the profile view, and fills their
 * controllers with handles to the labels, buttons and dialogs they drive. The profile panel puts
 * one controller on its layer, makes the tab buttons and pages in a loop, and then passes that
 * controller to the page and dialog builders. The controller is published through the shared
 * SocialPanels, where the view builder picks it up, so the panel has to be built before the view
 * for the two to be linked. Friend rows are not created here: the controller receives a template
 * function that can furnish a row object later.
 */
#include "scenes/menus/profile/profile_builder.hpp"

#include <array>
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_input.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/profile/friend_row.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/menus/profile/profile_tabs.hpp"
#include "game/menus/profile/social_panels.hpp"
#include "game/menus/profile/user_profile_view.hpp"
#include "protocol/display_name.hpp"
#include "scenes/menus/scroll_cue.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;

namespace {

// The distance from one friend row to the next, gap included. The row's own box is 14 shorter, so
// 130 gives a box 116 high with 14 of space between neighbours.
constexpr float kRowHeight = 130.0f;
constexpr glm::vec4 kRow{0.13f, 0.20f, 0.31f, 1.0f};
constexpr glm::vec4 kField{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kHint{0.45f, 0.48f, 0.53f, 1.0f};

// Builds two avatars on the same spot, so they cover each other and one has to be hidden. The
// caller's two handles are filled through the reference parameters, which is how the controller
// later switches between them. The return value is the standard avatar alone.
Object& avatarMarks(Object& parent, const std::string& prefix, float size, glm::vec2 anchor, glm::vec2 at,
                    engine::Handle<Object>& standard, engine::Handle<Object>& chosen) {
  Object& plain = ui_kit::circle(parent, prefix + "Defult", anchor, size, at, {0.55f, 0.62f, 0.72f, 1.0f});
  // The head scales with the circle: for size 110 it is 46.2 across and sits 15.4 above the
  // centre.
  ui_kit::circle(plain, prefix + "DefultHead", {0.5f, 0.5f}, size * 0.42f, {0.0f, size * 0.14f},
                 {0.9f, 0.92f, 0.95f, 1.0f});
  Object& own = ui_kit::circle(parent, prefix + "ActiveAvatar", anchor, size, at, colours::kGold);
  ui_kit::circle(own, prefix + "ActiveAvatarHead", {0.5f, 0.5f}, size * 0.42f, {0.0f, size * 0.14f},
                 {1.0f, 0.95f, 0.8f, 1.0f});
  // The standard avatar is the starting state. Without this line the gold one, added later at the
  // same place, would be active together with it.
  own.setActive(false);
  standard = &plain;
  chosen = &own;
  return plain;
}

// Makes a text field from a box, an input component on that box and a hint label inside it. The
// hint area is 20 narrower and 8 lower than the field, so a 300 x 84 field gets a hint of 280 x
// 76.
ui::TextInput& inputBox(Object& parent, const std::string& name, const std::string& hint, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 at) {
  Object& field = ui_kit::box(parent, name, anchor, size, at, kField);
  field.get<ui::Image>()->cornerRadius = theme::radius::kButton;
  auto& input = field.add<ui::TextInput>();
  auto& hintLabel = ui_kit::label(field, name + "Hint", hint, 30.0f, {0.5f, 0.5f},
                                  size - glm::vec2(20.0f, 8.0f), {0.0f, 0.0f}, kHint);
  // The input draws what is typed; the hint shows only while it is empty.
  Object* hintObject = &hintLabel.object();
  // The listener holds its own copy of the pointer, because hintObject is a local that ends with
  // this call. It runs on a change of the text, so the hint simply stays active until the first
  // edit, which fits a field that starts out empty.
  input.onValueChanged.add(input,
                           [hintObject](const std::string& text) { hintObject->setActive(text.empty()); });
  return input;
}

// A small dialog over the panel's card: its box is the first child.
Object& dialog(Object& card, const std::string& name, const std::string& heading, glm::vec2 size) {
  // The title goes into the box, child 0, and not onto the layer. It is 40 narrower than the box:
  // a dialog 580 wide gets a title of 540.
  Object& layer = ui_kit::modalPanel(card, name, size, colours::kPanel);
  ui_kit::label(*layer.child(0), name + "Title", heading, 42.0f, {0.5f, 1.0f}, {size.x - 40.0f, 70.0f},
                {0.0f, -30.0f}, colours::kGold);
  // Dialogs start hidden. The layer is returned instead of the box, so switching that one object
  // shows or hides the box with all its content.
  layer.setActive(false);
  return layer;
}

// Fills the first tab. The name, id, code and answer labels start empty and are stored in the
// controller, which is expected to write them; the buttons call the controller's methods directly.
void buildMePage(Object& page, game::profile& p) {
  avatarMarks(page, "profile", 110.0f, {0.5f, 1.0f}, {0.0f, -5.0f}, p.Defult, p.ActiveAvatar);
  p.userrname = &ui_kit::label(page, "userrname", "", 46.0f, {0.5f, 1.0f}, {560.0f, 60.0f}, {0.0f, -120.0f});
  p.userid = &ui_kit::label(page, "userid", "", 30.0f, {0.5f, 1.0f}, {560.0f, 40.0f}, {0.0f, -180.0f},
                            colours::kNote);
  Object& codeBox = ui_kit::box(page, "InviteCodeBox", {0.5f, 1.0f}, {520.0f, 130.0f}, {0.0f, -228.0f}, kRow);
  codeBox.get<ui::Image>()->cornerRadius = theme::radius::kPopup;
  ui_kit::label(codeBox, "InviteCodeHeading", "کد دعوت من", 30.0f, {0.5f, 1.0f}, {480.0f, 46.0f},
                {0.0f, -10.0f}, colours::kNote);
  p.invate_code = &ui_kit::label(codeBox, "invate_code", "", 54.0f, {0.5f, 0.0f}, {480.0f, 76.0f},
                                 {0.0f, 10.0f}, colours::kGold);
  // Shares a line with the rename button: both are 250 wide and centred at 130 and -130, so they
  // span 5 to 255 and -255 to -5, with a gap of 10.
  ui_kit::bind(
      ui_kit::button(page, "ShareCodeBtn", "فرستادن کد", {0.5f, 1.0f}, {250.0f, 88.0f}, {130.0f, -375.0f}), p,
      &game::profile::share);
  ui_kit::bind(ui_kit::button(page, "edite_name", "تغییر نام", {0.5f, 1.0f}, {250.0f, 88.0f},
                              {-130.0f, -375.0f}, colours::kButtonQuiet, colours::kText),
               p, &game::profile::openChangeName);
  ui_kit::bind(ui_kit::button(page, "OwnProfileBtn", "پروفایل عمومی من", {0.5f, 1.0f}, {520.0f, 80.0f},
                              {0.0f, -478.0f}, colours::kButtonQuiet, colours::kText),
               p, &game::profile::openOwnProfile);
  p.nameAnswer = &ui_kit::label(page, "NameAnswer", "", 30.0f, {0.5f, 1.0f}, {520.0f, 36.0f}, {0.0f, -562.0f},
                                colours::kNote);
}

// Both lines are fixed text, so this page takes no controller and leaves no handles behind.
void buildAccountPage(Object& page) {
  ui_kit::label(page, "SignInNote",
                "با ورود به حساب، پیشرفت و دوستانت روی هر گوشی با تو "
                "می‌مانند.",
                34.0f, {0.5f, 1.0f}, {540.0f, 200.0f}, {0.0f, -60.0f}, colours::kNote);
  ui_kit::label(page, "GiftNote", "ورود به حساب یک کد هدیه هم دارد.", 34.0f, {0.5f, 1.0f}, {540.0f, 100.0f},
                {0.0f, -280.0f}, colours::kGold);
}

void buildFriendsPage(Object& page, game::profile& p) {
  p.friend_code =
      &inputBox(page, "friend_code", "کد دعوت دوستت", {1.0f, 1.0f}, {300.0f, 84.0f}, {-30.0f, -20.0f});
  // The input was just stored in the controller, so the limit is set through that handle. This cap
  // is a plain number, while the rename field takes its cap from the protocol constant.
  p.friend_code.get()->characterLimit = 12;
  // Wide enough for its caption, with the theme's gap to the entry.
  ui_kit::bind(
      ui_kit::button(page, "AddFriendBtn", "افزودن دوست", {0.0f, 1.0f}, {240.0f, 84.0f}, {30.0f, -20.0f}), p,
      &game::profile::add_friend);
  // The rows scroll inside this view; what lies outside it is clipped.
  Object& view = ui_kit::box(page, "FriendsView", {0.5f, 1.0f}, {600.0f, 370.0f}, {0.0f, -112.0f},
                             {0.05f, 0.09f, 0.15f, 1.0f});
  view.get<ui::Image>()->cornerRadius = theme::radius::kButton;
  auto& list = view.add<ui::ScrollList>();
  // The spacing is the full pitch of 130, not the 116 of the row's box. If the row height changes,
  // both follow because both come from kRowHeight.
  list.rowSpacing = kRowHeight;
  auto& content = view.addChild("friends_list_panrent").add<ui::RectTransform>();
  // The content is pinned to the top edge of the view and spans its width. With the pivot at the
  // top, added height extends downwards, so the first row stays at the top. The zero sizeDelta
  // means exactly the view's width and no height before rows exist.
  content.anchorMin = {0.0f, 1.0f};
  content.anchorMax = {1.0f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  content.sizeDelta = {0.0f, 0.0f};
  list.content = &content;
  addScrollCue(view, list);
  p.friends_list = &list;
  // This stores the function that furnishes a row, not a row. The list is still empty when this
  // builder returns.
  p.friend_object = friendRowTemplate();
  ui_kit::bind(ui_kit::button(page, "FriendsByLevelBtn", "رده‌بندی دوستان", {0.5f, 0.0f},
                              {340.0f, 72.0f}, {0.0f, 4.0f}, colours::kButtonQuiet, colours::kText),
               p, &game::profile::openFriendsByLevel);
  // The empty-list text is a child of the view and not of the scrolled content, so it stays
  // centred whatever the scroll position. The handle is to the label's object, which lets the
  // controller switch the whole text off.
  p.TextEmptyList = &ui_kit::label(view, "TextEmptyList", "هنوز دوستی نداری؛ کد دعوت دوستت را بنویس.", 32.0f,
                                   {0.5f, 0.5f}, {540.0f, 140.0f}, {0.0f, 0.0f}, colours::kNote)
                         .object();
}

// The dialogs hang on the card and not on a tab page, so changing tabs does not hide an open one.
// Each layer's handle goes to the controller, and content is added to its child 0, the box.
void buildDialogs(Object& card, game::profile& p) {
  Object& rename = dialog(card, "change_name_panel", "نام تازه", {580.0f, 420.0f});
  Object& renameBox = *rename.child(0);
  p.insert_name = &inputBox(renameBox, "insert_name", "حروف فارسی یا انگلیسی و رقم", {0.5f, 0.5f},
                            {480.0f, 84.0f}, {0.0f, 30.0f});
  p.insert_name.get()->characterLimit = protocol::kMaxDisplayNameLength;  // what the server keeps
  // The two answers are 200 wide and centred at 110 and -110, which leaves 20 between them. The
  // confirming one is on the right, as in the remove dialog.
  ui_kit::bind(ui_kit::button(renameBox, "chane_name", "ثبت", {0.5f, 0.0f}, {200.0f, 88.0f}, {110.0f, 50.0f}),
               p, &game::profile::change_player_name);
  ui_kit::bind(ui_kit::button(renameBox, "close_insert_panel", "بستن", {0.5f, 0.0f}, {200.0f, 88.0f},
                              {-110.0f, 50.0f}, colours::kButtonQuiet, colours::kText),
               p, &game::profile::closeChangeName);
  p.change_name_panel = &rename;

  Object& failed = dialog(card, "friend_invate_faild_panel", "افزودن دوست", {580.0f, 380.0f});
  // The failure text goes through a panel_manager placed on the dialog's own layer, while closing
  // goes through the profile controller. That is why the controller gets two handles here, one to
  // the messages and one to the layer.
  auto& messages = failed.add<game::panel_manager>();
  messages.error = &ui_kit::label(*failed.child(0), "InviteFailText", "", 36.0f, {0.5f, 0.5f},
                                  {520.0f, 120.0f}, {0.0f, 20.0f});
  p.faildMessages = &messages;
  ui_kit::bind(
      ui_kit::button(*failed.child(0), "InviteFailOk", "باشه", {0.5f, 0.0f}, {220.0f, 88.0f}, {0.0f, 50.0f}),
      p, &game::profile::closeInviteFailure);
  p.friend_invate_faild_panel = &failed;

  Object& reward = dialog(card, "NewFriendReward", "هدیه‌ی دوستی", {560.0f, 400.0f});
  // The number has a label of its own, apart from the fixed words below it, so a new amount
  // replaces this text alone.
  p.NewFriendReward_ball_bumber_text =
      &ui_kit::label(*reward.child(0), "NewFriendReward_ball_bumber_text", "", 90.0f, {0.5f, 0.5f},
                     {300.0f, 120.0f}, {0.0f, 60.0f}, colours::kGold);
  ui_kit::label(*reward.child(0), "NewFriendRewardUnit", "توپ گرفتی", 36.0f, {0.5f, 0.5f}, {400.0f, 60.0f},
                {0.0f, -15.0f});
  ui_kit::bind(ui_kit::button(*reward.child(0), "NewFriendReward_ok", "عالی", {0.5f, 0.0f}, {220.0f, 88.0f},
                              {0.0f, 40.0f}),
               p, &game::profile::closeNewFriendReward);
  p.NewFriendReward = &reward;

  Object& removing = dialog(card, "remove_panel", "حذف دوست؟", {560.0f, 340.0f});
  ui_kit::label(*removing.child(0), "RemoveNote", "هدیه‌های گرفته‌شده می‌مانند.",
                32.0f, {0.5f, 0.5f}, {500.0f, 60.0f}, {0.0f, 20.0f}, colours::kNote);
  // Unlike the dialogs above, the two answers are not bound here. The controller receives the
  // buttons themselves, and their actions have to be attached through these handles.
  p.remove = &ui_kit::button(*removing.child(0), "RemoveFriendBtn", "حذف", {0.5f, 0.0f}, {200.0f, 88.0f},
                             {110.0f, 40.0f}, colours::kRed, colours::kText);
  p.cancel = &ui_kit::button(*removing.child(0), "CancelRemoveBtn", "نه", {0.5f, 0.0f}, {200.0f, 88.0f},
                             {-110.0f, 40.0f}, colours::kButtonQuiet, colours::kText);
  p.remove_panel = &removing;

  Object& detail = dialog(card, "friend_panel", "دوست", {520.0f, 300.0f});
  p.ok = &ui_kit::button(*detail.child(0), "FriendPanelOk", "باشه", {0.5f, 0.0f}, {200.0f, 88.0f},
                         {0.0f, 40.0f});
  p.friend_panel = &detail;
}

}  // namespace

// The returned function captures nothing, so it can furnish as many rows as needed, at a time when
// this builder has long finished. It expects a bare object and adds the transform, background,
// controller and children itself.
engine::Template friendRowTemplate() {
  return [](Object& row) {
    auto& rect = row.add<ui::RectTransform>();
    rect.place({0.5f, 1.0f}, {580.0f, kRowHeight - 14.0f});
    auto& image = row.add<ui::Image>();
    image.colour = kRow;
    image.cornerRadius = 26.0f;
    // The row's controller sits on the row object and holds handles to that row's children, so
    // rows share no state with one another.
    auto& element = row.add<game::UIFriendElementPrefab>();
    // Right to left: the avatar, the name over the level, then the gift, profile and remove buttons.
    avatarMarks(row, "row", 72.0f, {1.0f, 0.5f}, {-16.0f, 0.0f}, element.defultAvatr, element.ActiveAvatar);
    // The name box ends 100 from the right edge, past the 72 wide avatar and its margin of 16. In
    // a row 580 wide it covers 330 to 480, just clear of the gift button, which ends at 328.
    // Widening it would run into that button.
    auto& name =
        ui_kit::label(row, "current_Friend_name", "", 32.0f, {1.0f, 0.5f}, {150.0f, 46.0f}, {-100.0f, 20.0f});
    name.alignment = ui::TextAlignment::MiddleRight;
    element.current_Friend_name = &name;
    auto& level = ui_kit::label(row, "current_Friend_Level", "", 26.0f, {1.0f, 0.5f}, {150.0f, 40.0f},
                                {-100.0f, -24.0f}, colours::kNote);
    level.alignment = ui::TextAlignment::MiddleRight;
    element.current_Friend_Level = &level;
    element.gift = &ui_kit::button(row, "FriendGiftBtn", "", {0.0f, 0.5f}, {116.0f, 70.0f}, {212.0f, 0.0f});
    // The caption is looked up by name, relying on the kit calling it after the button with "Text"
    // added. The result is used without a null check, so renaming the button means changing both
    // strings.
    element.giftText = element.gift.get()->object().findChild("FriendGiftBtnText")->get<ui::TextLabel>();
    // The three buttons are measured from the left edge with gaps of 8: remove covers 8 to 92,
    // profile 100 to 204 and gift 212 to 328. Changing one width means moving those to its right.
    element.profileBtn = &ui_kit::button(row, "FriendProfileBtn", "پروفایل", {0.0f, 0.5f}, {104.0f, 70.0f},
                                         {100.0f, 0.0f}, colours::kButtonQuiet, colours::kText);
    element.trash = &ui_kit::button(row, "FriendTrashBtn", "حذف", {0.0f, 0.5f}, {84.0f, 70.0f}, {8.0f, 0.0f},
                                    colours::kRed, colours::kText);
  };
}

// The menu must already carry MenuPages and MenuOpeners, since both are dereferenced at the end
// without a check.
void buildProfilePanel(Object& menuPanel, game::MainMenuHandler& menu, game::SocialPanels& social) {
  Object& layer = ui_kit::card(menuPanel, "TotalProfilePanel", "پروفایل من");
  Object& card = *layer.child(0);
  auto& p = layer.add<game::profile>();
  game::registerPanel(menu.object(), "profile", p);
  p.stack = menu.panel<game::MenuPages>();
  // Publishes the controller for buildProfileView, which reads it from here.
  social.TotalProfilePanel = &p;

  Object& frame = card.addChild("TabFrame");
  frame.add<ui::RectTransform>().stretch();
  auto& tabs = frame.add<game::UITotalProfilePanel>();
  const std::array<const char*, 3> captions{"من", "حساب", "دوستان"};
  // One pass makes a tab button, its gold mark and its page, so the same index fits all three. The
  // buttons are 190 wide at x 200, 0 and -200, which leaves gaps of 10.
  for (int i = 0; i < 3; ++i) {
    // Right to left: the first tab on the right.
    const float x = 200.0f - 200.0f * static_cast<float>(i);
    std::string n = std::to_string(i);
    auto& b = ui_kit::button(frame, "ProfileTab" + n, captions[static_cast<std::size_t>(i)], {0.5f, 1.0f},
                             {190.0f, 76.0f}, {x, -165.0f}, colours::kButtonQuiet, colours::kText);
    Object& mark = ui_kit::box(b.object(), "ProfileTabMark" + n, {0.5f, 0.0f}, {150.0f, 8.0f}, {0.0f, 6.0f},
                               colours::kGold);
    // The mark lies on top of its button. Left as a tap target, it would take taps meant for the
    // button.
    mark.get<ui::Image>()->raycastTarget = false;
    // TabBt collects the gold marks and not the buttons, so what is switched per tab is the
    // underline.
    tabs.TabBt.push_back(&mark);
    // The index is captured by value, because i changes with the loop. The reference is to the
    // component on the frame and stays good after this function returns.
    b.onClick.add(tabs, [&tabs, i] { tabs.show(i); });
    Object& page = frame.addChild("ProfilePage" + n);
    // The pages share one place and size, and none is hidden here; which one is visible is left to
    // the tab controller.
    page.add<ui::RectTransform>().place({0.5f, 1.0f}, {620.0f, 580.0f}, {0.0f, -255.0f});
    tabs.TabPanel.push_back(&page);
  }
  // The indexes must match the order of the captions above. The pages exist only once the loop has
  // filled TabPanel, so these calls cannot move before it.
  buildMePage(*tabs.TabPanel[0].get(), p);
  buildAccountPage(*tabs.TabPanel[1].get());
  buildFriendsPage(*tabs.TabPanel[2].get(), p);
  ui_kit::bind(ui_kit::button(card, "ProfileCloseBtn", "بازگشت", {0.5f, 0.0f}, {300.0f, 92.0f}, {0.0f, 40.0f},
                              colours::kButtonQuiet, colours::kText),
               p, &game::profile::BackBtn);
  buildDialogs(card, p);
  menu.panel<game::MenuPages>()->addPage(p);
  menu.panel<game::MenuOpeners>()->TotalProfilePanel = &layer;
}

void buildProfileView(Object& menuPanel, game::MainMenuHandler& menu, game::SocialPanels& social) {
  Object& layer = ui_kit::card(menuPanel, "Profile", "پروفایل بازیکن");
  Object& card = *layer.child(0);
  auto& v = layer.add<game::UserProfileView>();
  game::registerPanel(menu.object(), "profile_view", v);
  v.stack = menu.panel<game::MenuPages>();
  // Remembers the own profile panel as the object beneath this view. If that panel has not been
  // built, the handle is empty and the link is left unset.
  if (game::profile* own = social.TotalProfilePanel.get()) v.under = &own->object();
  avatarMarks(card, "view", 110.0f, {0.5f, 1.0f}, {0.0f, -150.0f}, v.DefaltAvatarimg, v.ActiveAvatarimg);
  v.DisplaynameText =
      &ui_kit::label(card, "DisplaynameText", "", 48.0f, {0.5f, 1.0f}, {580.0f, 64.0f}, {0.0f, -265.0f});
  // One line of the statistics: the object's name, its caption, and a member pointer telling which
  // handle of the view receives the value label. A new statistic then needs a table entry, not
  // another block of layout code.
  struct Stat {
    const char* name;
    const char* caption;
    engine::Handle<ui::TextLabel> game::UserProfileView::*field;
  };
  using V = game::UserProfileView;
  // The order here is the order on screen. The size must match the entries: too few would leave
  // null names at the end, and making a std::string from null is undefined.
  const std::array<Stat, 15> stats{{
      {"BestLevelText", "بهترین مرحله", &V::BestLevelText},
      {"BestRankText", "بهترین رتبه", &V::BestRankText},
      {"MedalsCount", "همه‌ی مدال‌ها", &V::MedalsCount},
      {"ZelvoMedalText", "مدال زلوو", &V::ZelvoMedalText},
      {"BrantokMedaText", "مدال برانتوک", &V::BrantokMedaText},
      {"TrickyKickText", "ضربه‌ی فریبنده", &V::TrickyKickText},
      {"GoalerRageMedalText", "خشم دروازه‌بان", &V::GoalerRageMedalText},
      {"ChallengeCurrentScoreText", "امتیاز چالش", &V::ChallengeCurrentScoreText},
      {"NumberOfFriendsText", "دوستان", &V::NumberOfFriendsText},
      {"ChallengeGoldText", "طلای چالش", &V::ChallengeGoldText},
      {"ChallengeSilverText", "نقره‌ی چالش", &V::ChallengeSilverText},
      {"ChallengeBronzeText", "برنز چالش", &V::ChallengeBronzeText},
      {"TourGoldText", "طلای مسابقه", &V::TourGoldText},
      {"TourSilverText", "نقره‌ی مسابقه", &V::TourSilverText},
      {"TourBronzeText", "برنز مسابقه", &V::TourBronzeText},
  }};
  // Two columns of stat lines, right to left.
  for (std::size_t i = 0; i < stats.size(); ++i) {
    // Even indexes go right and odd ones left. Cells 290 wide at 150 and -150 leave a gap of 10 in
    // the middle.
    const float x = i % 2 == 0 ? 150.0f : -150.0f;
    // Integer division gives both cells of a pair the same line. Entries 0 and 1 sit at -340, and
    // entry 14 is alone on the right at -774. The step of 62 leaves 8 between cells 54 high.
    const float y = -340.0f - 62.0f * static_cast<float>(i / 2);
    Object& cell = ui_kit::box(card, std::string(stats[i].name) + "Cell", {0.5f, 1.0f}, {290.0f, 54.0f},
                               {x, y}, {0.13f, 0.20f, 0.31f, 1.0f});
    cell.get<ui::Image>()->cornerRadius = theme::radius::kRow;
    auto& caption = ui_kit::label(cell, std::string(stats[i].name) + "Caption", stats[i].caption, 26.0f,
                                  {1.0f, 0.5f}, {196.0f, 50.0f}, {-14.0f, 0.0f}, colours::kNote);
    caption.alignment = ui::TextAlignment::MiddleRight;
    // The member pointer picks the handle to fill, and a zero is shown until a value arrives.
    // Inside the 290 wide cell the value covers 10 to 80 and the caption 80 to 276, so they meet
    // without overlapping.
    v.*(stats[i].field) = &ui_kit::label(cell, stats[i].name, "۰", 32.0f, {0.0f, 0.5f}, {70.0f, 50.0f},
                                         {10.0f, 0.0f}, colours::kGold);
  }
  ui_kit::bind(ui_kit::button(card, "ProfileViewCloseBtn", "بازگشت", {0.5f, 0.0f}, {300.0f, 92.0f},
                              {0.0f, 40.0f}, colours::kButtonQuiet, colours::kText),
               v, &game::UserProfileView::BackBTN);
  menu.panel<game::MenuPages>()->addPage(v);
  social.Profile = &v;
  // Notices may be absent from the menu, so it is checked, while MenuPages is required. It
  // receives the layer, whereas SocialPanels receives the controller.
  if (game::Notices* n = menu.panel<game::Notices>()) n->Profile = &layer;
}

}  // namespace vandrel::scenes
