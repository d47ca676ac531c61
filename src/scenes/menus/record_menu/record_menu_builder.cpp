/*
 * Builds the whole interface canvas of a record scene and connects it to two controllers: the menu
 * handler on the canvas and the football handler passed in. The canvas, its layers and the menu
 * come first, then a full-screen touch area, and then the play bar, captions, entry, cards and
 * stop panels are added in turn. Handles to what changes during play are stored in whichever
 * controller drives it, and buttons call the menu's methods. The active scene's name decides
 * whether the tournament board or the cup panel is included. The pause panel is handed to the
 * football handler last, because it does not exist earlier.
 */
#include "scenes/menus/record_menu/record_menu_builder.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layers.hpp"
#include "game/menus/record_menu/rec_kick_area.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"
#include "scenes/menus/cup/cup_builder.hpp"
#include "scenes/menus/tournament/tournament_builder.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using Menu = game::RecMainMenuHandler;
namespace ui = engine::ui;
namespace kit = ui_kit;
namespace colours = ui_kit::colours;
namespace palette = theme::palette;

namespace {

// Used for turning heights into anchors, so positions given through at() scale with the real
// canvas.
constexpr float kCanvasHeight = 1280.0f;
// Shared by the play bar and the connection warning, which starts where the bar ends. Changing it
// moves both.
constexpr float kBarHeight = 150.0f;

// Turns a height measured from the bottom of a 1280 high canvas into an anchor centred across the
// width: 640 gives 0.5, and 110 gives about 0.086, low on the screen.
constexpr glm::vec2 at(float y) {
  return {0.5f, y / kCanvasHeight};
}

// Affects the object's own image and not its children, and does nothing when there is no image.
// The bar and banners need it because they are drawn over the touch area and would otherwise take
// kicks aimed at it.
void passTapsThrough(Object& o) {
  if (auto* image = o.get<ui::Image>()) image->raycastTarget = false;
}

// Makes a button and binds it to a menu method without arguments. The position is an offset from
// the anchor, so a positive y rises from a bottom anchor and a negative one drops from a top
// anchor. The button is returned for callers that adjust it further.
ui::Button& action(Object& parent, Menu& menu, const std::string& name, const std::string& caption,
                   glm::vec2 anchor, glm::vec2 size, glm::vec2 position, void (Menu::*op)(),
                   glm::vec4 colour = colours::kButton, glm::vec4 text = colours::kDarkText) {
  return kit::bind(kit::button(parent, name, caption, anchor, size, position, colour, text), menu, op);
}

// A card over everything with its title, content between, and its way back at the bottom.
Object& cardWithBack(Object& canvas, Menu& menu, const std::string& name, const std::string& heading,
                     glm::vec2 size, const std::string& backName, const std::string& backCaption,
                     void (Menu::*back)()) {
  // The box is the card's child 0, and the back button sits 70 above its lower edge. Content that
  // callers add from the bottom has to start above 160, where this 90 high button ends.
  Object& layer = kit::card(canvas, name, heading, size);
  action(*layer.child(0), menu, backName, backCaption, {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 70.0f}, back,
         colours::kButtonQuiet, colours::kText);
  return layer;
}

// Here y is a distance down from the parent's top and is negated inside, so callers pass 140, not
// -140. The line is 56 high, which suits one line of text.
void note(Object& parent, const std::string& name, const std::string& text, float y, float size = 34.0f,
          glm::vec4 colour = colours::kNote) {
  kit::label(parent, name, text, size, {0.5f, 1.0f}, {580.0f, 56.0f}, {0.0f, -y}, colour);
}

// The bar's handles are split: the score label goes to the football handler, while the spare-ball
// counter and the bar itself go to the menu.
void buildPlayBar(Object& canvas, Menu& menu, game::RecFootballHandler& ball) {
  Object& bar =
      kit::box(canvas, "ingamepanel", {0.5f, 1.0f}, {720.0f, kBarHeight}, {0.0f, 0.0f}, colours::kHudBar);
  passTapsThrough(bar);
  kit::label(bar, "RecordInGameTitle", "امتیاز", 28.0f, {0.5f, 1.0f}, {240.0f, 40.0f}, {0.0f, -22.0f},
             colours::kNote);
  ball.RecordInGameText = &kit::label(bar, "RecordInGameText", "۰", 60.0f, {0.5f, 1.0f}, {300.0f, 76.0f},
                                      {0.0f, -62.0f}, colours::kGold);
  // The spare balls on the right, as a reader of right-to-left text looks first.
  Object& balls = kit::box(bar, "ShowTorBall", {1.0f, 0.5f}, {200.0f, 84.0f}, {-24.0f, 0.0f}, colours::kCard);
  passTapsThrough(balls);
  // Half of the box's height of 84, which makes its ends fully round.
  balls.get<ui::Image>()->cornerRadius = 42.0f;
  Object& icon =
      kit::circle(balls, "BallIcon", {1.0f, 0.5f}, 56.0f, {-14.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  kit::circle(icon, "BallIconPatch", {0.5f, 0.5f}, 22.0f, {0.0f, 0.0f}, {0.15f, 0.15f, 0.15f, 1.0f});
  menu.BallsCounter =
      &kit::label(balls, "BallsCounter", "۰", 48.0f, {0.0f, 0.5f}, {110.0f, 70.0f}, {40.0f, 0.0f});
  menu.ShowTorBall = &balls;
  menu.ingamepanel = &bar;

  // The pause button is a child of the canvas and not of the bar, so hiding the bar leaves it in
  // place. Each has its own handle in the menu and must be switched separately.
  auto& pause = action(canvas, menu, "MenuBtn", "مکث", {0.0f, 1.0f}, {150.0f, 84.0f}, {95.0f, -75.0f},
                       &Menu::OpenMainMenuPanelBtn, colours::kButtonQuiet, colours::kText);
  // With the pivot in the middle, the offset names the button's centre. It then spans 20 to 170
  // from the left, and its centre, 75 down, is the middle of the 150 high bar.
  pause.object().get<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  menu.MenuBtn = &pause.object();

  Object& warning = kit::box(canvas, "lostInternetwarning", {0.5f, 1.0f}, {720.0f, 60.0f},
                             {0.0f, -kBarHeight}, colours::kRed);
  passTapsThrough(warning);
  kit::label(warning, "lostInternetwarningText", "اتصال اینترنت قطع شده است", 32.0f, {0.5f, 0.5f},
             {700.0f, 60.0f});
  // Hidden at first; the menu shows the strip through the handle stored next. It covers 150 to 210
  // from the top, directly beneath the bar.
  warning.setActive(false);
  menu.lostInternetwarning = &warning;
}

// The three banners belong to the football handler. Their heights are measured from the bottom
// through at(), unlike the bar, which hangs from the top.
void buildCaptions(Object& canvas, game::RecFootballHandler& ball) {
  ball.ShootUI =
      &kit::captionCard(canvas, "ShootUI", "شوت کن!", at(110.0f), {340.0f, 120.0f}, 68.0f, colours::kText);
  ball.GoalUI = &kit::captionCard(canvas, "GoalUI", "گل!", at(700.0f), {360.0f, 160.0f}, 100.0f);
  // The kick-style banner: its title first and the kick's name as its second child.
  Object& medal =
      kit::box(canvas, "ShootMedalUI", at(540.0f), {520.0f, 130.0f}, {0.0f, 0.0f}, colours::kCard);
  // Centres the banner on its anchor, so at(540) gives the height of its middle, about 0.42 of the
  // canvas.
  medal.get<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  medal.get<ui::Image>()->cornerRadius = theme::radius::kCard;
  passTapsThrough(medal);
  kit::label(medal, "ShootMedalUITitle", "ضربه‌ی دیدنی", 30.0f, {0.5f, 1.0f}, {500.0f, 44.0f},
             {0.0f, -8.0f}, colours::kNote);
  // Left empty because the name of the kick changes each time. Inserting another child before this
  // one would shift it from second place, where it is expected.
  kit::label(medal, "ShootMedalUIText", "", 48.0f, {0.5f, 0.0f}, {500.0f, 70.0f}, {0.0f, 10.0f},
             colours::kGold);
  medal.setActive(false);
  ball.ShootMedalUI = &medal;
}

// Builds one dimmed full-screen layer holding two boxes of equal size and place, the entry and the
// leaderboard. Hiding the layer hides both; inside it, one box is shown in place of the other.
void buildEntry(Object& canvas, Menu& menu, game::RecFootballHandler& /*ball*/, bool tournament) {
  Object& layer = canvas.addChild("StartAgainPanel");
  layer.add<ui::RectTransform>().stretch();
  layer.add<ui::Image>().colour = colours::kDim;
  menu.StartAgainPanel = &layer;

  Object& start =
      kit::box(layer, "startpanel", {0.5f, 0.5f}, {640.0f, 1040.0f}, {0.0f, -40.0f}, colours::kCard);
  start.get<ui::Image>()->cornerRadius = theme::radius::kCard;
  kit::label(start, "startpanelTitle", "حالت رکورد", 56.0f, {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -40.0f},
             colours::kGold);
  note(start, "startpanelNote", "تا جایی که می‌توانی جلو برو", 140.0f);
  kit::label(start, "BestScoreTitle", "بهترین رکورد تو", 32.0f, {0.5f, 1.0f}, {400.0f, 50.0f},
             {0.0f, -210.0f}, colours::kNote);
  menu.MainMenuBestScore =
      &kit::label(start, "MainMenuBestScore", "۰", 64.0f, {0.5f, 1.0f}, {400.0f, 80.0f}, {0.0f, -262.0f});
  // The three ways into a run, one under another.
  layout::List ways(380.0f, 12.0f);
  auto& own = kit::button(start, "SelfBallsBtn", "با ۱۰ توپ خودت", ways.next(104.0f, 520.0f));
  // StartWithBallBtn takes an argument, so a lambda is used where other buttons bind a method
  // directly. The number in the caption is plain text and does not follow a change of the constant
  // passed here.
  own.onClick.add(menu, [&menu] { menu.StartWithBallBtn(Menu::kOwnBalls); });
  auto& free = kit::button(start, "FreeBallsBtn", "با ۳ توپ رایگان", ways.next(104.0f, 520.0f));
  free.onClick.add(menu, [&menu] { menu.StartWithBallBtn(Menu::kFreeBalls); });
  kit::bind(kit::button(start, "VideoBallsBtn", "۸ توپ با دیدن ویدیو", ways.next(104.0f, 520.0f),
                        palette::kVideo, palette::kText),
            menu, &Menu::StartWithVideo);
  // The openers, two by two, right to left.
  const layout::Grid openers(2, {250.0f, 88.0f}, {theme::space::kGap, 12.0f}, {0.0f, -740.0f});
  // Ties each opener's object name and caption to the method it calls. The position in the table
  // is also its cell in the grid.
  const struct {
    const char* name;
    const char* caption;
    void (Menu::*op)();
  } opens[] = {{"LeaderboardBtn", "جدول امتیازها", &Menu::OpenLearderbord},
               {"HelpBtn", "راهنما", &Menu::OpenHelpPanel},
               {"ShopBtn", "فروشگاه", &Menu::OpenShopPanel},
               {"ProfileBtn", "پروفایل", &Menu::OpenProfile}};
  // The count is written out, so it must change together with the table: a larger one would read
  // past the end, a smaller one would drop openers.
  for (int i = 0; i < 4; ++i)
    kit::bind(
        kit::button(start, opens[i].name, opens[i].caption, openers[i], palette::kQuiet, palette::kText),
        menu, opens[i].op);
  // The button has the same colour as the card behind it, so it reads as a quiet line of text.
  action(start, menu, "ExitRecordBtn", "بازگشت به بازی", {0.5f, 0.0f}, {300.0f, 70.0f}, {0.0f, 22.0f},
         &Menu::mainmenu, colours::kCard, colours::kNote);
  menu.startpanel = &start;

  // The leaderboard view takes the entry's place inside the same layer.
  Object& board =
      kit::box(layer, "leaderbord", {0.5f, 0.5f}, {640.0f, 1040.0f}, {0.0f, -40.0f}, colours::kCard);
  board.get<ui::Image>()->cornerRadius = theme::radius::kCard;
  kit::label(board, "leaderbordTitle", "جدول امتیازها", 56.0f, {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -40.0f},
             colours::kGold);
  // The choice affects the middle of the board alone; the title, buy button and way back are
  // common to both. In the tournament case menu.LeaderNames is not filled here, so code using
  // those handles must allow for empty ones.
  if (tournament) {
    buildRecordTournamentBoard(board);  // the server's board, with the countdown and the own row
  } else {
    note(board, "leaderbordNote", "سه نفر اول مسابقه", 140.0f);
    const glm::vec4 places[] = {palette::kGold, palette::kSilver, palette::kBronze};
    layout::List names(240.0f, theme::space::kGap);
    // The array counts from 0 and the object names from 1, so LeaderNames[0] is the label
    // "LeaderName1", in gold.
    for (int i = 0; i < 3; ++i)
      menu.LeaderNames[static_cast<std::size_t>(i)] =
          &kit::label(board, "LeaderName" + std::to_string(i + 1), "", theme::type::kHeading,
                      names.next(70.0f, 560.0f), places[i]);
    note(board, "leaderbordWait", "جدول با پاسخ سرور پر می‌شود", 560.0f);
  }
  auto& buy = kit::button(board, "buyball", "خرید توپ", {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 190.0f});
  kit::bind(buy, menu, &Menu::OpenShopPanel);
  // The buy button is built in both cases but starts hidden, and the menu gets its object so it
  // can reveal it. It begins 190 above the lower edge, 30 clear of the back button, which ends at
  // 160.
  buy.object().setActive(false);
  menu.buyball = &buy.object();
  action(board, menu, "LeaderboardBackBtn", "بازگشت", {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 70.0f},
         &Menu::BackToStartPanel, colours::kButtonQuiet, colours::kText);
  // The leaderboard starts hidden, so the entry is what the layer shows first.
  board.setActive(false);
  menu.leaderbord = &board;
}

void buildCards(Object& canvas, Menu& menu) {
  // Despite its name this is a size, 600 x 640, shared by the profile and shop cards.
  const glm::vec2 mid{600.0f, 640.0f};
  // Help, the lack of balls and the profile all return through BackToStartPanel, so a change to
  // that method affects these three cards and the leaderboard.
  Object& help = cardWithBack(canvas, menu, "HelpPanel", "راهنما", {640.0f, 760.0f}, "HelpBackBtn", "فهمیدم",
                              &Menu::BackToStartPanel);
  // One short line each, so that none wraps into the next.
  const char* lines[] = {"هر ضربه توپ را جلو می‌برد،",
                         "یک بار به چپ و یک بار به راست.",
                         "از مدافع‌ها و مانع‌ها بگذر",
                         "و گل بزن تا به زمین بعدی بروی.",
                         "هر تلاش بی‌گل یک توپ یدکی می‌برد.",
                         "امتیاز، مسافتی است که جلو رفته‌ای."};
  layout::List helpLines(160.0f, 14.0f);
  // The count must match the number of lines above, since the array is read by index.
  for (int i = 0; i < 6; ++i)
    kit::label(*help.child(0), "HelpLine" + std::to_string(i), lines[i], 32.0f,
               helpLines.next(56.0f, 580.0f));
  menu.HelpPanel = &help;

  Object& noBall = cardWithBack(canvas, menu, "NoBallPanel", "توپ کافی نداری", {600.0f, 720.0f},
                                "NoBallBackBtn", "بازگشت", &Menu::BackToStartPanel);
  note(*noBall.child(0), "NoBallNote", "برای این راه ۱۰ توپ لازم است.", 170.0f);
  note(*noBall.child(0), "NoBallCountTitle", "توپ‌های تو", 228.0f);
  // The ball count appears in three separate labels: on the play bar, here and in the shop. Each
  // has its own handle, so updating one leaves the others as they were.
  menu.BallCunterNoBallPanel = &kit::label(*noBall.child(0), "BallCunterNoBallPanel", "۰", 72.0f,
                                           {0.5f, 1.0f}, {300.0f, 90.0f}, {0.0f, -280.0f}, colours::kGold);
  action(*noBall.child(0), menu, "NoBallShopBtn", "فروشگاه", {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 190.0f},
         &Menu::OpenShopPanel);
  menu.NoBallPanel = &noBall;

  Object& profile = cardWithBack(canvas, menu, "ProfilePanel", "پروفایل", mid, "ProfileBackBtn", "بازگشت",
                                 &Menu::BackToStartPanel);
  note(*profile.child(0), "ProfileNote", "پروفایل با حساب سرور می‌آید", 200.0f);
  menu.ProfilePanel = &profile;

  // The shop can be opened from the entry, the leaderboard and the card for too few balls. It
  // closes through a method of its own instead of BackToStartPanel.
  Object& shop =
      cardWithBack(canvas, menu, "ShopPanel", "فروشگاه", mid, "ShopCloseBtn", "بستن", &Menu::CloseShopPanel);
  note(*shop.child(0), "ShopNote", "توپ‌های تو", 170.0f);
  menu.ShopPanelBalls = &kit::label(*shop.child(0), "ShopPanelBalls", "۰", 72.0f, {0.5f, 1.0f},
                                    {300.0f, 90.0f}, {0.0f, -250.0f}, colours::kGold);
  note(*shop.child(0), "ShopSoon", "خرید توپ به‌زودی", 380.0f);
  menu.ShopPanel = &shop;
}

// Builds the panels that interrupt or end a run, along with the advert, video and connection
// panels. The cup flag adds one more panel, placed between the others in the canvas's order.
void buildStops(Object& canvas, Menu& menu, bool cup) {
  Object& pause = kit::card(canvas, "MainMenuPanel", "مکث", {600.0f, 720.0f});
  Object& box = *pause.child(0);
  note(box, "currentRecordTitle", "امتیاز تا اینجا", 170.0f);
  menu.currentRecord = &kit::label(box, "currentRecord", "۰", 72.0f, {0.5f, 1.0f}, {400.0f, 90.0f},
                                   {0.0f, -230.0f}, colours::kGold);
  // The three choices are stacked from the bottom: exit covers 75 to 165, restart 185 to 275 and
  // resume 300 to 396. Changing a height means checking the one above it.
  action(box, menu, "ResumeBtn", "ادامه", {0.5f, 0.0f}, {420.0f, 96.0f}, {0.0f, 300.0f},
         &Menu::CloseMainMenuPanel);
  action(box, menu, "PauseRestartBtn", "از اول", {0.5f, 0.0f}, {420.0f, 90.0f}, {0.0f, 185.0f},
         &Menu::StartAgainBtn, colours::kButtonQuiet, colours::kText);
  action(box, menu, "PauseExitBtn", "خروج", {0.5f, 0.0f}, {420.0f, 90.0f}, {0.0f, 75.0f}, &Menu::mainmenu,
         colours::kButtonQuiet, colours::kText);
  menu.MainMenuPanel = &pause;

  // The result card has its own score and best-score labels, apart from those on the pause card
  // and the entry, so all of them need their own updates.
  Object& result = kit::card(canvas, "ZeroBallsPanel", "پایان دور", {600.0f, 820.0f});
  Object& r = *result.child(0);
  note(r, "RecordTitle", "امتیاز این دور", 160.0f);
  menu.Record =
      &kit::label(r, "Record", "۰", 80.0f, {0.5f, 1.0f}, {420.0f, 100.0f}, {0.0f, -220.0f}, colours::kGold);
  note(r, "BestRecordTitle", "بهترین رکورد", 340.0f);
  menu.BestRecord = &kit::label(r, "BestRecord", "۰", 56.0f, {0.5f, 1.0f}, {420.0f, 80.0f}, {0.0f, -395.0f});
  // Restarting here and from the pause card runs the same method, which therefore has to work both
  // in the middle of a run and after its end.
  action(r, menu, "RestartBtn", "دوباره", {0.5f, 0.0f}, {420.0f, 96.0f}, {0.0f, 185.0f},
         &Menu::StartAgainBtn);
  action(r, menu, "ResultExitBtn", "خروج", {0.5f, 0.0f}, {420.0f, 90.0f}, {0.0f, 75.0f}, &Menu::mainmenu,
         colours::kButtonQuiet, colours::kText);
  menu.ZeroBallsPanel = &result;

  // Its way back is mainmenu, the method behind the exit buttons, and not a return to the entry
  // panel.
  Object& ended = cardWithBack(canvas, menu, "tournomentend", "مسابقه تمام شد", {600.0f, 560.0f},
                               "TournamentEndBtn", "بازگشت", &Menu::mainmenu);
  note(*ended.child(0), "tournomentendNote", "منتظر مسابقه‌ی بعدی باش", 180.0f);
  menu.tournomentend = &ended;

  Object& lost = kit::card(canvas, "lostInternetPanel", "اینترنت قطع شد", {600.0f, 560.0f});
  note(*lost.child(0), "lostInternetNote", "برای ثبت رکورد به اینترنت وصل شو", 180.0f);
  action(*lost.child(0), menu, "LostInternetBtn", "ادامه", {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 70.0f},
         &Menu::LostInternetPanelBtn);
  menu.lostInternetPanel = &lost;

  // CupPanel is set in the cup scene alone, so elsewhere this builder leaves the handle empty and
  // users of it must check.
  if (cup) menu.CupPanel = &buildRecordCupPanel(canvas, menu);

  Object& house = kit::card(canvas, "QuarnelAd", "پیشنهاد ویژه", {600.0f, 560.0f});
  action(*house.child(0), menu, "QuarnelAdCloseBtn", "بستن", {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 70.0f},
         &Menu::CloseQuarnelAd, colours::kButtonQuiet, colours::kText);
  menu.QuarnelAd = &house;

  // This panel has no button, since it only reports that a video is loading. It is hidden
  // explicitly below, a step not taken here for the panels made with kit::card.
  Object& loading = kit::modalPanel(canvas, "VideoLoadingPanel", {520.0f, 220.0f}, colours::kCard);
  kit::label(*loading.child(0), "VideoLoadingText", "ویدیو در راه است…", 40.0f, {0.5f, 0.5f},
             {480.0f, 80.0f});
  // With no button on the panel, the Back action is the one way out given to the player here.
  loading.get<ui::Layer>()->back = ui::Layer::Back::Close;
  loading.setActive(false);
  menu.VideoLoadingPanel = &loading;

  Object& offline = kit::card(canvas, "NoInternetPanel", "اینترنت", {600.0f, 520.0f});
  note(*offline.child(0), "NoInternetText", "لطفا به اینترنت وصل شین ", 180.0f, 38.0f, colours::kText);
  action(*offline.child(0), menu, "NoInternetOkBtn", "باشه", {0.5f, 0.0f}, {300.0f, 90.0f}, {0.0f, 70.0f},
         &Menu::CloseNoInternetPanel);
  // Back closes this card as well, in addition to its own button.
  offline.get<ui::Layer>()->back = ui::Layer::Back::Close;
  menu.NoInternetPanel = &offline;

  // An inactive object with no transform or image, so it draws nothing and takes no taps. It
  // serves purely as something for the menu's handle to refer to.
  Object& marker = canvas.addChild("EmptyForEsc");
  marker.setActive(false);
  menu.EmptyForEsc = &marker;
}

}  // namespace

// The football handler must exist before this call and is filled along the way. The order of the
// calls below is also the order of the canvas's children.
Object& buildRecordCanvas(engine::World& world, game::RecFootballHandler& ball) {
  Object& canvas = kit::canvas(world, "UICanvas");
  canvas.add<ui::Layers>();  // the same draw order and Back rule as the main canvas
  auto& menu = canvas.add<Menu>();
  ball.UiCanvas = &canvas;
  menu.TapAudioEffect = clipSound("tap");

  // Added before the bar, captions and panels, so that they lie above it and their buttons get
  // taps first. It stretches over the whole canvas so a kick can start at any point left free.
  Object& touch = canvas.addChild("ShootTouch");
  touch.add<ui::RectTransform>().stretch();
  // Fully transparent: the image is there to give taps something to hit, not to be seen.
  touch.add<ui::Image>().colour = glm::vec4(0.0f);
  touch.add<game::RecKickArea>();
  // Kicks are off until the menu activates this object through the handle stored next.
  touch.setActive(false);
  menu.ShootTouch = &touch;

  buildPlayBar(canvas, menu, ball);
  buildCaptions(canvas, ball);
  // The scene's name is compared exactly, so renaming the scene would silently bring back the
  // plain three-name board. The cup check two lines below works the same way.
  buildEntry(canvas, menu, ball, world.activeSceneName() == "RecordMap01");
  buildCards(canvas, menu);
  buildStops(canvas, menu, world.activeSceneName() == "RecordCup");
  // This copies the menu's handle to the pause panel, which buildStops sets. Moved before that
  // call, it would copy an empty handle.
  ball.MainMenu = menu.MainMenuPanel;
  return canvas;
}

}  // namespace vandrel::scenes
