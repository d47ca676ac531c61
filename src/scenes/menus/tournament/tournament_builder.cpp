/*
 * Builds the tournament screens out of shared pieces: two countdowns, two tabbed lists with the
 * player's own row, and the panels that cover them. The menu gets them in a card of its own, while
 * the record scene gets them directly on a board with a tighter layout. In both cases one
 * `UITournamentPanel` receives handles to the parts and the template for list rows. Timers and
 * boards are built before the overlays, so the overlays come later among the children and cover
 * them. The prize reports are separate cards that are handed to the menu's notices.
 */
#include "scenes/menus/tournament/tournament_builder.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/layers.hpp"
#include "engine/ui/scroll_list.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/tournament/leaderboard_row.hpp"
#include "game/menus/tournament/reward_report.hpp"
#include "game/menus/tournament/tournament_panel.hpp"
#include "scenes/menus/scroll_cue.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;
namespace colours = ui_kit::colours;
using game::UITournamentPanel;

namespace {

constexpr glm::vec4 kRowColour = theme::palette::kRaised;
constexpr glm::vec4 kOwnRowColour{0.20f, 0.28f, 0.16f, 1.0f};
constexpr glm::vec4 kAvatarColour{0.35f, 0.55f, 0.85f, 1.0f};

// The columns of a row, right to left: place, avatar, name; then, from the left: tricks, balls,
// record. Anchored at the row's right (1) or left (0) edge, at a distance from it, with a width.
struct Column {
  float edge;
  float distance;
  float width;
};
// The columns fill a row 580 wide with nothing to spare. Counted from the right, the place takes 8
// to 72 and the name 150 to 320. Counted from the left, tricks take 10 to 82, balls 85 to 157 and
// the record 160 to 260. The name's left end is 580 - 320 = 260, just where the record ends, so
// widening either makes them overlap.
constexpr Column kRankColumn{1.0f, 8.0f, 64.0f};
constexpr float kAvatarDistance = 84.0f;
constexpr Column kNameColumn{1.0f, 150.0f, 170.0f};
constexpr Column kRecordColumn{0.0f, 160.0f, 100.0f};
constexpr Column kBallColumn{0.0f, 85.0f, 72.0f};
constexpr Column kTrickColumn{0.0f, 10.0f, 72.0f};

ui::TextLabel& cell(Object& row, const std::string& name, const std::string& text, float font,
                    const Column& c, float height, glm::vec4 colour = colours::kText) {
  // A distance always points into the row, so it turns negative at the right edge: the name column
  // gives x = -150, the record column x = 160.
  const float x = c.edge > 0.5f ? -c.distance : c.distance;
  return ui_kit::label(row, name, text, font, {c.edge, 0.5f}, {c.width, height}, {x, 0.0f}, colour);
}

// Makes the cells of one row and sets the element's handles to them, with the texts left empty.
// Sizes follow the height: the own row at 72 gets a font of 32.4 and avatars of about 52, which
// end 136 from the right edge, before the name starts at 150.
void rowCells(Object& row, game::UILeaderboardElementHandler& element, float height) {
  const float font = height * 0.45f;
  element.Rank = &cell(row, "Rank", "", font, kRankColumn, height, colours::kGold);
  element.DefultAvatar = &ui_kit::circle(row, "DefultAvatar", {1.0f, 0.5f}, height * 0.72f,
                                         {-kAvatarDistance, 0.0f}, colours::kNote);
  // Lies exactly over the default avatar and is added after it, so it covers that one when turned
  // on. It starts off, leaving the default in view.
  element.ActiveAvatar = &ui_kit::circle(row, "ActiveAvatar", {1.0f, 0.5f}, height * 0.72f,
                                         {-kAvatarDistance, 0.0f}, kAvatarColour);
  element.ActiveAvatar.get()->setActive(false);
  auto& name = cell(row, "Name", "", font, kNameColumn, height);
  // Names differ in length; aligned to the right they all start at the same edge, next to the
  // avatar.
  name.alignment = ui::TextAlignment::MiddleRight;
  element.Name = &name;
  element.Record = &cell(row, "Record", "", font, kRecordColumn, height);
  element.Ball = &cell(row, "Ball", "", font, kBallColumn, height, colours::kGold);
  element.Shegerd = &cell(row, "Shegerd", "", font, kTrickColumn, height, {0.55f, 0.85f, 1.0f, 1.0f});
}

// The column captions over a list, in a strip as wide as its rows.
}  // namespace

// Uses the same columns as the rows, so the captions line up only while this strip stays as wide
// as the rows, 580. `y` is the offset from the parent's top and is negative to go down.
void boardHeader(Object& parent, float y) {
  Object& strip = parent.addChild("ListHeader");
  strip.add<ui::RectTransform>().place({0.5f, 1.0f}, {580.0f, 36.0f}, {0.0f, y});
  const float h = 36.0f;
  cell(strip, "HeaderRank", "رتبه", 24.0f, kRankColumn, h, colours::kNote);
  cell(strip, "HeaderName", "بازیکن", 24.0f, kNameColumn, h, colours::kNote).alignment =
      ui::TextAlignment::MiddleRight;
  cell(strip, "HeaderRecord", "رکورد", 24.0f, kRecordColumn, h, colours::kNote);
  cell(strip, "HeaderBall", "توپ", 24.0f, kBallColumn, h, colours::kNote);
  cell(strip, "HeaderTrick", "شگرد", 24.0f, kTrickColumn, h, colours::kNote);
}

namespace {

// A scrolling list of rows inside `parent`; returns the list.
ui::ScrollList& list(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
  // Two objects make a list: the view, "BestListView" for instance, has the fixed size, and its
  // child "BestList" holds the rows and moves inside it.
  Object& view = parent.addChild(name + "View");
  view.add<ui::RectTransform>().place({0.5f, 1.0f}, size, position);
  auto& scroll = view.add<ui::ScrollList>();
  auto& content = view.addChild(name).add<ui::RectTransform>();
  // The content spans the view's width and hangs from its top edge. With the pivot at the top as
  // well, added height grows downwards and the first row stays in place.
  content.anchorMin = {0.0f, 1.0f};
  content.anchorMax = {1.0f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  content.sizeDelta = {0.0f, 0.0f};
  scroll.content = &content;
  // Comes after the content was added, so that the cue is the later child and is drawn over the
  // rows.
  addScrollCue(view, scroll);
  return scroll;
}

// `out` must have room for four labels; they come back in the order days, hours, minutes, seconds.
void countdownRow(Object& parent, const std::string& prefix, float y, ui::TextLabel** out) {
  // Left to right on the screen: seconds, minutes, hours, days (read right to left).
  const char* units[] = {"روز", "ساعت", "دقیقه", "ثانیه"};
  for (int i = 0; i < 4; ++i) {
    // The days cell is the rightmost: i = 0 to 3 gives x = 165, 55, -55 and -165. Cells are 96
    // wide in steps of 110, so 14 is left between them.
    const float x = 165.0f - 110.0f * static_cast<float>(i);
    Object& cell =
        ui_kit::box(parent, prefix + units[i] + "Cell", {0.5f, 1.0f}, {96.0f, 96.0f}, {x, y}, kRowColour);
    cell.get<ui::Image>()->cornerRadius = theme::radius::kRow;
    out[i] = &ui_kit::label(cell, prefix + std::to_string(i), "۰۰", 40.0f, {0.5f, 0.5f}, {96.0f, 56.0f},
                            {0.0f, 12.0f}, colours::kGold);
    ui_kit::label(cell, prefix + units[i], units[i], 20.0f, {0.5f, 0.0f}, {96.0f, 30.0f}, {0.0f, 18.0f},
                  colours::kNote);
  }
}

// A countdown's caption above its cells, and the text that takes the caption's place once the
// countdown has run out (the cells then read zero).
void countdownCaption(Object& parent, const std::string& name, const std::string& caption, glm::vec4 colour,
                      const std::string& overText, engine::Handle<Object>& shown,
                      engine::Handle<Object>& over) {
  // Both texts stand in the same spot, 150 below the top, and the second starts hidden. Whoever
  // switches them must hide one when showing the other.
  shown = &ui_kit::label(parent, name, caption, 28.0f, {0.5f, 1.0f}, {600.0f, 40.0f}, {0.0f, -150.0f}, colour)
               .object();
  auto& overLabel = ui_kit::label(parent, name + "Over", overText, 30.0f, {0.5f, 1.0f}, {600.0f, 40.0f},
                                  {0.0f, -150.0f}, colours::kGold);
  overLabel.object().setActive(false);
  over = &overLabel.object();
}

// Builds two groups in the same place, one counting to the end of the running tournament and one
// to the start of the next. The first starts visible and the second hidden.
void buildTimers(Object& box, UITournamentPanel& panel) {
  Object& open = box.addChild("tournomentOpen");
  open.add<ui::RectTransform>().stretch();
  countdownCaption(open, "OpenCaption", "تا پایان مسابقه", colours::kNote, "تمام شد", panel.OpenCaption,
                   panel.OpenOver);
  Object& current = open.addChild("CurrentTimerPanel");
  current.add<ui::RectTransform>().stretch();
  // Only carries the labels from the row builder to the panel's handles; index 0 is the days, as
  // the row builder fills it.
  ui::TextLabel* o[4];
  countdownRow(current, "Open", -195.0f, o);
  panel.day = o[0];
  panel.hour = o[1];
  panel.min = o[2];
  panel.sec = o[3];
  panel.tournomentOpen = &open;
  // Covers the cells alone. The caption and its replacement hang on `open`, so hiding the cells
  // leaves the text in place.
  panel.CurrentTimerPanel = &current;

  Object& closed = box.addChild("tournomentstartTimer");
  closed.add<ui::RectTransform>().stretch();
  // No next tournament planned, or its start passed before the status says so.
  countdownCaption(closed, "ClosedCaption",
                   "مسابقه تمام شد؛ تا شروع مسابقه‌ی بعد", colours::kWarning,
                   "مسابقه تمام شد؛ مسابقه‌ی بعد به‌زودی",
                   panel.StartCaption, panel.StartOver);
  ui::TextLabel* c[4];
  countdownRow(closed, "Start", -195.0f, c);
  panel.Sday = c[0];
  panel.Shour = c[1];
  panel.Smin = c[2];
  panel.Ssec = c[3];
  closed.setActive(false);
  panel.tournomentstartTimer = &closed;
}

// Where the boards sit: distances below the top (tabs, header, list) and above the bottom (the own
// row and its caption); no caption when it is 0.
struct BoardLayout {
  // The defaults stack without overlap: tabs 300 to 364 below the top, header 370 to 406, list 408
  // to 728. From the bottom, the own row covers 138 to 210 and its caption starts at 214.
  float tabs = -300.0f, header = -370.0f, list = -408.0f, listHeight = 320.0f;
  float ownCaption = 214.0f, ownRow = 138.0f;
};

// Sets up the tabs, a page for each, and the own row below them. `TabBt` and `TabPanel` are filled
// in the same order, best first and friends second, so that one index picks both a marker and its
// page.
void buildBoards(Object& board, UITournamentPanel& panel, const BoardLayout& at = {}) {
  // Tabs: the selected tab's marker shows under its button.
  struct Tab {
    const char* name;
    const char* caption;
    float x;
    int index;
  };
  for (const Tab& t :
       {Tab{"BestTab", "برترین‌ها", 140.0f, 0}, Tab{"FriendsTab", "دوستان", -140.0f, 1}}) {
    auto& b = ui_kit::button(board, t.name, t.caption, {0.5f, 1.0f}, {260.0f, 64.0f}, {t.x, at.tabs},
                             colours::kButtonQuiet, colours::kText);
    Object& marker = ui_kit::box(b.object(), std::string(t.name) + "On", {0.5f, 0.0f}, {260.0f, 8.0f},
                                 {0.0f, 4.0f}, colours::kGold);
    // The marker lies on the button, so it must not catch taps meant for the button.
    marker.get<ui::Image>()->raycastTarget = false;
    // The list holds the gold markers, not the buttons themselves.
    panel.TabBt.push_back(&marker);
    // A copy for the lambda to keep, since `t` refers to an element of the loop's temporary list,
    // which is gone by the time of a tap.
    const int index = t.index;
    b.onClick.add(panel, [&panel, index] {
      // Both calls are needed: the page and the marker are kept in separate lists.
      panel.SwitchPanel(index);
      panel.SwitchTab(index);
    });
  }
  for (int page = 0; page < 2; ++page) {
    Object& p = board.addChild(page == 0 ? "BestPage" : "FriendsPage");
    p.add<ui::RectTransform>().stretch();
    boardHeader(p, at.header);
    auto& l = list(p, page == 0 ? "BestList" : "FriendList", {580.0f, at.listHeight}, {0.0f, at.list});
    (page == 0 ? panel.BestList : panel.FriendList) = &l;
    panel.TabPanel.push_back(&p);
    // Only the friends page has a text for an empty list. It sits 62 below the list's top and
    // starts hidden.
    if (page == 1) {
      auto& empty = ui_kit::label(p, "friendlistempty", "هنوز دوستی در این مسابقه رکورد ندارد", 28.0f,
                                  {0.5f, 1.0f}, {560.0f, 60.0f}, {0.0f, at.list - 62.0f}, colours::kNote);
      empty.object().setActive(false);
      panel.friendlistempty = &empty.object();
    }
    // The best page starts open and the friends page closed.
    p.setActive(page == 0);
  }
  // The player's own row, under the lists.
  if (at.ownCaption > 0.0f)
    ui_kit::label(board, "MyRowCaption", "رتبه‌ی من", 26.0f, {0.5f, 0.0f}, {560.0f, 36.0f},
                  {0.0f, at.ownCaption}, colours::kNote);
  Object& own = ui_kit::box(board, "MyRow", {0.5f, 0.0f}, {580.0f, 72.0f}, {0.0f, at.ownRow}, kOwnRowColour);
  own.get<ui::Image>()->cornerRadius = 16.0f;
  auto& element = own.add<game::UILeaderboardElementHandler>();
  rowCells(own, element, 72.0f);
  // The own row is built like a list row, then its handles are copied so the panel can reach the
  // cells without going through the element. This must follow `rowCells`, which sets them.
  panel.MyRank = element.Rank;
  panel.MyName = element.Name;
  panel.MyRecord = element.Record;
  panel.MyBallReward = element.Ball;
  panel.MyShegerdReward = element.Shegerd;
  panel.MyDefultAvatar = element.DefultAvatar;
  panel.MyActiveAvatar = element.ActiveAvatar;
}

// Adds the panels that cover the board: the first-run text, the champion card, the notice of no
// active tournament and the player profile. Each starts hidden with a handle left in `panel`. Call
// it after the other contents of `box` are in, as later children are drawn on top.
void buildOverlays(Object& box, UITournamentPanel& panel) {
  Object& first =
      ui_kit::box(box, "FirstRunPanel", {0.5f, 0.5f}, {600.0f, 940.0f}, {0.0f, 0.0f}, colours::kCard);
  ui_kit::label(first, "FirstRunTitle", "مسابقه‌ی هفتگی", 48.0f, {0.5f, 1.0f}, {560.0f, 80.0f},
                {0.0f, -90.0f}, colours::kGold);
  auto& text = ui_kit::label(first, "FirstRunText",
                             "هر هفته یک مسابقه برگزار "
                             "می‌شود. در زمین رکورد تا جایی "
                             "که می‌توانی دور شو؛ بهترین "
                             "رکوردت در جدول ثبت می‌شود و "
                             "نفرات برتر در پایان مسابقه توپ "
                             "و شگرد جایزه می‌گیرند.",
                             32.0f, {0.5f, 0.5f}, {540.0f, 420.0f}, {0.0f, 40.0f});
  text.alignment = ui::TextAlignment::MiddleRight;
  ui_kit::bind(ui_kit::button(first, "FirstRunBtn", "فهمیدم", {0.5f, 0.0f}, {280.0f, 92.0f}, {0.0f, 90.0f}),
               panel, &UITournamentPanel::FirstRunBtn);
  // Over the board and the controls its canvas adds after it (the record menu's way back).
  first.add<ui::Layer>().back = ui::Layer::Back::Pass;
  first.setActive(false);
  panel.FirstRunPanel = &first;

  Object& champion =
      ui_kit::box(box, "ChampionPanel", {0.5f, 0.5f}, {600.0f, 940.0f}, {0.0f, 0.0f}, colours::kCard);
  // Each place has its own title: only the first is the champion.
  const char* titles[] = {"قهرمان مسابقه!", "نایب‌قهرمان مسابقه!", "سوم مسابقه!"};
  const char* places[] = {"مقام اول", "مقام دوم", "مقام سوم"};
  const glm::vec4 medals[] = {
      {0.97f, 0.78f, 0.2f, 1.0f}, {0.78f, 0.80f, 0.85f, 1.0f}, {0.80f, 0.52f, 0.30f, 1.0f}};
  // Pointers to the panel's own handles, in order of place, so the loop can fill three separately
  // named fields: i = 0 sets `Champion1` and `ChmpionPlayerName1`.
  engine::Handle<engine::Object>* badges[] = {&panel.Champion1, &panel.Champion2, &panel.Champion3};
  UITournamentPanel::Text* names[] = {&panel.ChmpionPlayerName1, &panel.ChmpionPlayerName2,
                                      &panel.ChmpionPlayerName3};
  for (int i = 0; i < 3; ++i) {
    Object& badge = champion.addChild("Champion" + std::to_string(i + 1));
    // The three badges stretch over the same card and their parts share the same positions, so
    // they are readable only one at a time; all three start hidden.
    badge.add<ui::RectTransform>().stretch();
    ui_kit::label(badge, "ChampionTitle", titles[i], 52.0f, {0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -100.0f},
                  colours::kGold);
    ui_kit::circle(badge, "Medal", {0.5f, 0.5f}, 220.0f, {0.0f, 120.0f}, medals[i]);
    // Has the medal's centre, 120 above the middle, and is added after it, so the dark text lies
    // on the disc.
    ui_kit::label(badge, "Place", places[i], 44.0f, {0.5f, 0.5f}, {400.0f, 70.0f}, {0.0f, 120.0f},
                  colours::kDarkText);
    *names[i] =
        &ui_kit::label(badge, "ChmpionPlayerName", "", 40.0f, {0.5f, 0.5f}, {540.0f, 64.0f}, {0.0f, -60.0f});
    badge.setActive(false);
    *badges[i] = &badge;
  }
  // The id and its caption belong to the card, not to a badge, so they serve whichever place is
  // shown.
  ui_kit::label(champion, "ChmpionPlayerIdCaption", "شناسه‌ی بازیکن", 24.0f, {0.5f, 0.5f},
                {540.0f, 40.0f}, {0.0f, -125.0f}, colours::kNote);
  panel.ChmpionPlayerId = &ui_kit::label(champion, "ChmpionPlayerId", "", 28.0f, {0.5f, 0.5f},
                                         {540.0f, 50.0f}, {0.0f, -165.0f}, colours::kNote);
  ui_kit::bind(
      ui_kit::button(champion, "BackbtnChamiponPanel", "ادامه", {0.5f, 0.0f}, {280.0f, 92.0f}, {0.0f, 90.0f}),
      panel, &UITournamentPanel::BackbtnChamiponPanel);
  champion.add<ui::Layer>().back = ui::Layer::Back::Pass;
  champion.setActive(false);
  panel.ChampionPanel = &champion;

  Object& deactive =
      ui_kit::box(box, "DeactivePanel", {0.5f, 0.5f}, {560.0f, 300.0f}, {0.0f, 0.0f}, colours::kPanel);
  ui_kit::label(deactive, "DeactiveText", "مسابقه فعلاً فعال نیست", 34.0f, {0.5f, 0.5f}, {520.0f, 100.0f},
                {0.0f, 40.0f});
  ui_kit::bind(ui_kit::button(deactive, "DeactiveBtn", "باشه", {0.5f, 0.0f}, {200.0f, 80.0f}, {0.0f, 60.0f}),
               panel, &UITournamentPanel::DeactiveBtn);
  deactive.setActive(false);
  panel.DeactivePanel = &deactive;

  Object& profile =
      ui_kit::box(box, "PlayerProfilePanel", {0.5f, 0.5f}, {560.0f, 400.0f}, {0.0f, 0.0f}, colours::kPanel);
  ui_kit::bind(
      ui_kit::button(profile, "PlayerProfileClose", "بستن", {0.5f, 0.0f}, {200.0f, 80.0f}, {0.0f, 60.0f}),
      panel, &UITournamentPanel::PlayerProfilePanelBtn);
  profile.setActive(false);
  panel.PlayerProfilePanel = &profile;
}

// A prize report: the place, the balls and tricks, the claim and the doubling video.
Object& buildReport(Object& canvas, game::MainMenuHandler& menu, const std::string& name, bool cup) {
  Object& layer = ui_kit::card(canvas, name, cup ? "جایزه‌ی جام" : "جایزه‌ی مسابقه",
                               {600.0f, 700.0f});
  Object& box = *layer.child(0);
  auto& report = layer.add<game::tournamentRewardReport>();
  report.boniad = cup;
  report.menu = &menu;
  Object& place = box.addChild("Rank");
  place.add<ui::RectTransform>().place({0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -150.0f});
  ui_kit::label(place, "RankCaption", "رتبه", 32.0f, {1.0f, 0.5f}, {140.0f, 80.0f}, {-120.0f, 0.0f},
                colours::kNote);
  report.rank = &ui_kit::label(place, "RankText", "", 56.0f, {0.0f, 0.5f}, {200.0f, 80.0f}, {140.0f, 0.0f},
                               colours::kGold);
  report.Rank = &place;
  struct Line {
    const char* caption;
    float y;
    engine::Handle<ui::TextLabel>* field;
  };
  // Each line carries the address of the report's handle for its value, so one loop body builds
  // both rows and still fills different fields. The values start empty.
  for (const Line& l :
       {Line{"توپ", -260.0f, &report.ball_Text}, Line{"شگرد", -350.0f, &report.taktik_text}}) {
    Object& row = ui_kit::box(box, std::string("Prize") + l.caption, {0.5f, 1.0f}, {440.0f, 76.0f},
                              {0.0f, l.y}, kRowColour);
    row.get<ui::Image>()->cornerRadius = theme::radius::kRow;
    ui_kit::label(row, "Caption", l.caption, 34.0f, {1.0f, 0.5f}, {160.0f, 76.0f}, {-30.0f, 0.0f},
                  colours::kNote);
    *l.field = &ui_kit::label(row, "Value", "", 44.0f, {0.0f, 0.5f}, {200.0f, 76.0f}, {40.0f, 0.0f});
  }
  if (cup) {
    report.BoniadReward = &ui_kit::label(box, "BoniadReward", "", 34.0f, {0.5f, 1.0f}, {540.0f, 70.0f},
                                         {0.0f, -440.0f}, colours::kGold);
  }
  // The claim goes to the report itself, while the video request below goes to the menu. The two
  // are 264 wide at 142 and -142, each reaching from 10 to 274 off the centre of the 600 wide
  // card.
  auto& claim = ui_kit::bind(
      ui_kit::button(box, "eyval_btn", "دریافت جایزه", {0.5f, 0.0f}, {264.0f, 96.0f}, {142.0f, 80.0f}),
      report, &game::tournamentRewardReport::eyval);
  report.eyval_btn = &claim.object();
  auto& twice = ui_kit::bind(ui_kit::button(box, "doubleReward", "دو برابر با ویدیو", {0.5f, 0.0f},
                                            {264.0f, 96.0f}, {-142.0f, 80.0f}, {0.36f, 0.78f, 0.42f, 1.0f}),
                             menu, &game::MainMenuHandler::TournamentDoubleRewardVideoRequest);
  report.doubleReward = &twice.object();
  twice.object().setActive(!cup);  // the doubling video pays the tournament's report
  return layer;
}

}  // namespace

// Returns a recipe, not a row: each run fills in a fresh object. Width and height are captured by
// value, so the template stays usable after this call ends.
engine::Template leaderboardRow(float width, float height) {
  return [width, height](Object& row) {
    // The row is 6 lower than the height asked for. With a step of 64 it is 58 high, which leaves
    // a gap between neighbours; the cells get the same 58 so they fit.
    row.add<ui::RectTransform>().place({0.5f, 1.0f}, {width, height - 6.0f});
    auto& image = row.add<ui::Image>();
    image.colour = kRowColour;
    image.cornerRadius = 14.0f;
    auto& element = row.add<game::UILeaderboardElementHandler>();
    rowCells(row, element, height - 6.0f);
  };
}

// Builds the menu's tournament card, registers its panel and makes it known to the page stack and
// the openers. Both of those must already be on the menu, as the last two lines use them without a
// check.
void buildTournamentPanel(Object& menuPanel, game::MainMenuHandler& menu) {
  Object& layer = ui_kit::card(menuPanel, "TournamentPanel", "مسابقه‌ی هفتگی");
  Object& box = *layer.child(0);
  auto& panel = layer.add<UITournamentPanel>();
  game::registerPanel(menu.object(), "tournament", panel);
  // The panel gets its links to the menu first: the page stack, the connection panel and the home
  // object kept by the stack.
  panel.stack = menu.panel<game::MenuPages>();
  panel.connection = menu.panel<game::ConnectionPanel>();
  panel.MainMenuDefault =
      menu.panel<game::MenuPages>() ? menu.panel<game::MenuPages>()->home : engine::Handle<Object>();
  panel.distance = 64.0f;
  // The template takes its height from `distance`, so the step and the row size change together.
  // The default list height of 320 shows five rows of 64.
  panel.ElementPrefab = leaderboardRow(580.0f, panel.distance);
  buildTimers(box, panel);
  Object& board = box.addChild("LeaderBoard");
  board.add<ui::RectTransform>().stretch();
  buildBoards(board, panel);
  // The board starts hidden, with the panel holding its handle. The timers lie outside it and
  // don't depend on it being shown.
  board.setActive(false);
  panel.LeaderBoard = &board;
  auto& enter = ui_kit::bind(
      ui_kit::button(box, "StartRecord", "ورود به مسابقه", {0.5f, 0.0f}, {300.0f, 92.0f}, {150.0f, 30.0f}),
      panel, &UITournamentPanel::StartRecord);
  panel.StartRecordBtn = &enter.object();
  ui_kit::bind(ui_kit::button(box, "TournamentBack", "بازگشت", {0.5f, 0.0f}, {240.0f, 92.0f},
                              {-170.0f, 30.0f}, colours::kButtonQuiet, colours::kText),
               panel, &UITournamentPanel::BackBtn);
  // Comes after the two buttons so that the overlays also cover them.
  buildOverlays(box, panel);
  // With false here, the menu's play button does not put this page away.
  menu.panel<game::MenuPages>()->addPage(panel, false);
  menu.panel<game::MenuOpeners>()->TournamentPanel = &layer;
}

// Puts the same screen on a board that the caller owns. There is no menu to link to, so the page
// stack, connection panel and home object are left unset, and no entry or back button is made
// here.
void buildRecordTournamentBoard(Object& board) {
  auto& panel = board.add<UITournamentPanel>();
  panel.distance = 64.0f;
  panel.ElementPrefab = leaderboardRow(580.0f, panel.distance);
  buildTimers(board, panel);
  // A tighter layout than the menu's: the list is 256 high, four rows of 64, and the own row sits
  // higher, 292 above the bottom. A caption offset of 0 leaves the caption out.
  BoardLayout at;
  at.tabs = -290.0f;
  at.header = -360.0f;
  at.list = -392.0f;
  at.listHeight = 256.0f;
  at.ownCaption = 0.0f;
  at.ownRow = 292.0f;
  buildBoards(board, panel, at);
  buildOverlays(board, panel);
}

// Both reports are built even when the menu has no notices; in that case they are just not linked
// to them.
void buildPrizeReports(Object& canvas, game::MainMenuHandler& menu) {
  game::Notices* notices = menu.panel<game::Notices>();
  Object& tournament = buildReport(canvas, menu, "tournamentGiftPanel", false);
  Object& cup = buildReport(canvas, menu, "CupRewardReport", true);
  if (notices) {
    notices->tournamentGiftPanel = &tournament;
    notices->CupRewardReport = &cup;
  }
  // Gives the canvas its own component with a way back to the menu, whether or not notices were
  // found.
  canvas.add<game::CompetitionCanvas>().menu = &menu;
}

}  // namespace vandrel::scenes
