/*
 * Builds the cards that interrupt play: out of balls, its follow-us variant, skipping a map, and
 * the reward chest. The builders share one PlayStops, which must already be among the menu's
 * panels and which collects pointers to the cards, texts and groups that change at run time. Most
 * buttons call MainMenuHandler directly; the ones that hide a card first, or ask before acting,
 * use small lambdas. The out-of-balls card also writes one label into the HUD's controller, so the
 * HUD has to exist first.
 */
#include "scenes/menus/play_stops/play_stops_builder.hpp"

#include <string>

#include "game/menus/feedback/confirm_card.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/play_stops/progress_bar_handler.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace colours = ui_kit::colours;
namespace palette = theme::palette;

// Two buttons side by side, right to left, 20 apart.
constexpr glm::vec2 kPairButton{250.0f, 96.0f};

namespace {

// The season bar: ten marks from the right (map 1) to the left, the way a Persian line reads, over
// a dim track, with the marker of the map being played.
Object& buildProgressBar(Object& parent, const std::string& name, glm::vec2 position, bool menu) {
  // The ten marks share 520, so each has 52 to itself: 40 for the mark and 12 of space. The track
  // is 20 wider than that, a margin of 10 at each end.
  constexpr float kWidth = 520.0f, kMark = 40.0f;
  Object& track = ui_kit::box(parent, name, {0.5f, 0.5f}, {kWidth + 20.0f, 64.0f}, position, palette::kTrack);
  auto& bar = track.add<game::ProgressBarHandler>();
  bar.menu = menu;
  for (int m = 0; m < 10; ++m) {
    // The centre of slot m, counted from the right. Map 1 (m = 0) gives 260 - 26 = 234 and map 10
    // (m = 9) gives 260 - 494 = -234, so the row is centred on the track.
    float x = kWidth / 2.0f - kWidth * (static_cast<float>(m) + 0.5f) / 10.0f;
    ui_kit::circle(track, name + "Slot" + std::to_string(m), {0.5f, 0.5f}, kMark, {x, 0.0f}, palette::kSlot);
    Object& done = ui_kit::circle(track, name + "Done" + std::to_string(m), {0.5f, 0.5f}, kMark, {x, 0.0f},
                                  colours::kGold);
    done.setActive(false);
    // The index in Done is the map's number less one, so the marks must be pushed in this order.
    // Each gold mark lies over a dim slot of the same size, which shows again when the gold one is
    // hidden.
    bar.Done.push_back(&done);
  }
  // Made after all the marks so that it draws over them. It waits hidden at the middle of the
  // track, which is not the place of any map, so it needs a position before it is shown.
  Object& icon =
      ui_kit::circle(track, name + "CurrentIcon", {0.5f, 0.5f}, kMark + 12.0f, {0.0f, 0.0f}, palette::kBall);
  icon.setActive(false);
  bar.CurrentIcon = &icon;
  return track;
}

// A number with its word on one line, read right to left: `first` stands right of `x`, `second`
// left of it, each hugging the middle. Returns the label named `numberName`.
engine::ui::TextLabel& pairLine(Object& parent, const std::string& numberName, bool numberFirst,
                                const std::string& word, glm::vec2 at, float fontSize, glm::vec4 colour) {
  using engine::ui::TextAlignment;
  // Each half is 240 wide and keeps 6 from the middle. For `at.x` = 140 the right label spans 146
  // to 386 and the left one -106 to 134, so the two texts stay 12 apart however long the number
  // grows.
  constexpr float kHalf = 240.0f, kGap = 6.0f;
  auto& right =
      ui_kit::label(parent, numberFirst ? numberName : numberName + "Word", numberFirst ? "" : word, fontSize,
                    {0.5f, 0.5f}, {kHalf, 56.0f}, {at.x + kHalf / 2 + kGap, at.y}, colour);
  auto& left = ui_kit::label(parent, numberFirst ? numberName + "Word" : numberName, numberFirst ? word : "",
                             fontSize, {0.5f, 0.5f}, {kHalf, 56.0f}, {at.x - kHalf / 2 - kGap, at.y}, colour);
  // The alignments look swapped but are needed: the right label starts at its left edge and the
  // left label ends at its right edge, which brings the two together at the middle.
  right.alignment = TextAlignment::MiddleLeft;
  left.alignment = TextAlignment::MiddleRight;
  return numberFirst ? right : left;
}

// Holds two sets of offers in the same space, one for mid-season and one for a season's first map.
// Each set has its own parent, so a single switch swaps all its buttons and texts; the mid-season
// set is the one left active.
void buildZeroBalls(Object& canvas, MainMenuHandler& menu, game::PlayStops& stops) {
  Object& zero = ui_kit::card(canvas, "ZeroBallsPanel", "توپ‌هایت تمام شد", {640.0f, 860.0f});
  Object& box = *zero.child(0);
  // Low enough that the play-time pill at the top of the screen stays clear of the card.
  box.get<engine::ui::RectTransform>()->anchoredPosition.y -= 50.0f;
  stops.ZeroBallsProgress = &buildProgressBar(box, "ZeroBallsProgress", {0.0f, 235.0f}, true);
  ui_kit::label(box, "ZeroBallsNote", "برای ادامه‌ی فصل توپ بگیر", 34.0f, {0.5f, 0.5f},
                {580.0f, 70.0f}, {0.0f, 170.0f}, colours::kNote);

  // Mid-season: ten balls from a video, or the clock of its cool-down.
  Object& offers = box.addChild("ZeroBallOffers");
  // Stretched over the whole box, so positions inside the group are measured from the same middle
  // as those of the box itself.
  offers.add<engine::ui::RectTransform>().stretch();
  auto& video = ui_kit::button(offers, "ZeroBallVideoBtn", "ویدیو ببین، ۱۰ توپ بگیر", {0.5f, 0.5f},
                               {560.0f, 110.0f}, {0.0f, 60.0f});
  ui_kit::bind(video, menu, &MainMenuHandler::Videobtn);
  stops.ZeroBallVideoBtn = &video;
  // The ball sits at the line's end (its left), clear of the caption.
  video.object().findChild("ZeroBallVideoBtnText")->get<engine::ui::RectTransform>()->anchoredPosition.x +=
      40.0f;
  stops.ZeroBallVideoImageBall = &ui_kit::circle(video.object(), "ZeroBallVideoImageBall", {0.0f, 0.5f},
                                                 50.0f, {24.0f, 0.0f}, palette::kBall);
  // During the cool-down, under the dimmed button: "next video in H:M:S".
  auto& timer = ui_kit::label(offers, "ZeroBallTimer", "", 34.0f, {0.5f, 0.5f}, {240.0f, 56.0f},
                              {-126.0f, -35.0f}, colours::kGold);
  timer.alignment = engine::ui::TextAlignment::MiddleRight;
  // A child of the timer, so the note and the clock show and hide as one. The clock spans -246 to
  // -6; the note's right edge lies 252 beyond the clock's, which puts it at 6 to 246. Together
  // they are centred on the card, with the note read first.
  ui_kit::label(timer.object(), "ZeroBallTimerNote", "ویدیوی بعدی در", 30.0f, {1.0f, 0.5f}, {240.0f, 56.0f},
                {252.0f, 0.0f}, colours::kNote)
      .alignment = engine::ui::TextAlignment::MiddleLeft;
  stops.ZeroBallTimer = &timer;
  timer.object().setActive(false);

  // At a season's first map: balls from a video or fewer for free.
  Object& again = box.addChild("StartAgainOffers");
  again.add<engine::ui::RectTransform>().stretch();
  const layout::Row starts(2, {260.0f, 110.0f}, theme::space::kGap, {0.0f, 60.0f});
  ui_kit::bind(ui_kit::button(again, "StartVideoBtn", "ویدیو ببین", starts[0]), menu,
               &MainMenuHandler::StartWithVideoBall);
  ui_kit::bind(ui_kit::button(again, "StartDefaultBtn", "رایگان", starts[1], palette::kQuiet, palette::kText),
               menu, &MainMenuHandler::StartDefaultBtn);
  // The centres at 140 and -140 match the two buttons above: each is 260 wide with 20 between
  // them, so each centre is 130 + 10 from the middle. The numbers start empty and are filled
  // through PlayStops.
  stops.StartVideoNum =
      &pairLine(again, "StartVideoNum", true, "توپ", {140.0f, -30.0f}, 34.0f, colours::kGold);
  stops.StartDefaultNum =
      &pairLine(again, "StartDefaultNum", true, "توپ", {-140.0f, -30.0f}, 34.0f, colours::kGold);
  again.setActive(false);
  stops.ZeroBallOffers = &offers;
  stops.StartAgainOffers = &again;

  // The word comes first here, so the number is the left label. It is the HUD's own pointer, which
  // keeps this count beside the other golden-shoe number in one controller.
  menu.panel<game::Hud>()->GoldenShoesNumberTextNoBall = &pairLine(
      box, "GoldenShoesNumberTextNoBall", false, "کفش طلایی:", {0.0f, -105.0f}, 30.0f, colours::kNote);
  const layout::Row more(2, kPairButton, theme::space::kGap, {0.0f, -190.0f});
  ui_kit::bind(ui_kit::button(box, "ZeroBallsShopBtn", "فروشگاه", more[0], palette::kQuiet, palette::kText),
               menu, &MainMenuHandler::OpenShopPanelFromNoBalls);
  ui_kit::bind(
      ui_kit::button(box, "ZeroBallsInstaBtn", "۲۰ توپ هدیه", more[1], palette::kQuiet, palette::kText), menu,
      &MainMenuHandler::OpenZeroBallsInstaPanel);
  const layout::Row leave(2, kPairButton, theme::space::kGap, {0.0f, 70.0f}, {0.5f, 0.0f});
  // Starting the season again loses its maps: asked first, and no (or Back) leaves the offers up.
  ui_kit::button(box, "NoBuyBallsBtn", "از اول فصل", leave[0], palette::kRed, palette::kText)
      .onClick.add(menu, [&menu] {
        // The card is looked up at the time of the click, so it may be added to the menu after
        // this builder has run. Without one, the season restarts at once rather than leaving the
        // button dead.
        if (auto* confirm = menu.panel<game::ConfirmCard>())
          confirm->ask(
              "از اول فصل؟",
              "مرحله‌های این فصل از دست می‌روند و از اول فصل شروع "
              "می‌کنی.",
              [&menu] { menu.NoBuyBalls(); });
        else
          menu.NoBuyBalls();
      });
  ui_kit::bind(ui_kit::button(box, "ZeroBallsMenuBtn", "منو", leave[1], palette::kQuiet, palette::kText),
               menu, &MainMenuHandler::OpenMainMenuPanelBtn);
  stops.ZeroBallsPanel = &zero;

  // The follow-us variant over the panel: follow the page for 20 balls, or go back to the offers.
  Object& insta = ui_kit::card(canvas, "ZeroBallsInstaPanel", "۲۰ توپ هدیه", {620.0f, 640.0f});
  Object& instaBox = *insta.child(0);
  stops.ZeroBallsInstaProgress = &buildProgressBar(instaBox, "ZeroBallsInstaProgress", {0.0f, 130.0f}, true);
  ui_kit::label(instaBox, "ZeroBallsInstaBody",
                "صفحه‌ی ما را دنبال کن و ۲۰ توپ بگیر", 34.0f, {0.5f, 0.5f},
                {580.0f, 80.0f}, {0.0f, 30.0f});
  const layout::Row follow(2, kPairButton, theme::space::kGap, {0.0f, theme::space::kActionsBottom},
                           {0.5f, 0.0f});
  ui_kit::bind(ui_kit::button(instaBox, "GoToInstagramBtn", "دنبال کن", follow[0]), menu,
               &MainMenuHandler::GoToInstagramBtn);
  // Going back hides only this layer. The out-of-balls card is not touched, so its offers are
  // there again without being reopened.
  Object* instaLayer = &insta;
  ui_kit::button(instaBox, "ZeroBallsInstaBack", "بازگشت", follow[1], palette::kQuiet, palette::kText)
      .onClick.add(menu, [instaLayer] { instaLayer->setActive(false); });
  stops.ZeroBallsInstaPanel = &insta;
}

// The count and the shoe stand side by side: the number's label ends at 20 and the circle, 70 wide
// around 70, starts at 35. The count shows 0 until it is set through `SkipShoesText`.
void buildSkip(Object& canvas, MainMenuHandler& menu, game::PlayStops& stops) {
  Object& skip = ui_kit::card(canvas, "SkipPanel", "رد کردن مرحله", {620.0f, 640.0f});
  Object& box = *skip.child(0);
  ui_kit::label(box, "SkipNote", "با یک کفش طلایی از این مرحله بگذر", 34.0f, {0.5f, 0.5f}, {560.0f, 90.0f},
                {0.0f, 120.0f});
  ui_kit::circle(box, "SkipShoeImage", {0.5f, 0.5f}, 70.0f, {70.0f, 20.0f}, colours::kGold);
  stops.SkipShoesText = &ui_kit::label(box, "SkipShoesText", "0", 44.0f, {0.5f, 0.5f}, {120.0f, 70.0f},
                                       {-40.0f, 20.0f}, colours::kGold);
  const layout::Row answers(2, kPairButton, theme::space::kGap, {0.0f, theme::space::kActionsBottom},
                            {0.5f, 0.0f});
  ui_kit::bind(ui_kit::button(box, "SkipLevelBtn", "رد کن", answers[0]), menu, &MainMenuHandler::skipLevel);
  ui_kit::bind(ui_kit::button(box, "SkipNoBtn", "نه، دوباره", answers[1], palette::kQuiet, palette::kText),
               menu, &MainMenuHandler::noSkip);
  stops.SkipPanel = &skip;
}

void buildRewardBox(Object& canvas, MainMenuHandler& menu, game::PlayStops& stops) {
  Object& chest = ui_kit::card(canvas, "RewardBoxPanel", "صندوقچه", {620.0f, 700.0f});
  Object& box = *chest.child(0);
  // Three stages of the chest on one centre, 160, 200 and 240 wide. The larger ones come later and
  // would cover the smaller, so the last two are switched off below and the card starts with the
  // first.
  stops.BoxImg1 = &ui_kit::circle(box, "BoxImg1", {0.5f, 0.5f}, 160.0f, {0.0f, 30.0f}, palette::kChest);
  stops.BoxImg2 = &ui_kit::circle(box, "BoxImg2", {0.5f, 0.5f}, 200.0f, {0.0f, 30.0f}, palette::kChestFuller);
  stops.BoxImg3 = &ui_kit::circle(box, "BoxImg3", {0.5f, 0.5f}, 240.0f, {0.0f, 30.0f}, colours::kGold);
  stops.BoxImg2.get()->setActive(false);
  stops.BoxImg3.get()->setActive(false);
  Object* chestLayer = &chest;
  // Closing does two things, which is why it is not a plain bind: the card is put away, and then
  // the menu is closed so that play goes on.
  ui_kit::button(box, "RewardBoxClose", "ادامه", layout::bottom({280.0f, 96.0f}))
      .onClick.add(menu, [&menu, chestLayer] {
        chestLayer->setActive(false);
        menu.CloseMainMenuPanel();
      });
  stops.RewardBoxPanel = &chest;
}

}  // namespace

// The entry point. It reads PlayStops once and passes it on; the three builders do not use each
// other's results, so their order here is free.
void buildPlayStops(Object& canvas, MainMenuHandler& menu) {
  game::PlayStops& stops = *menu.panel<game::PlayStops>();
  buildZeroBalls(canvas, menu, stops);
  buildSkip(canvas, menu, stops);
  buildRewardBox(canvas, menu, stops);
}

}  // namespace vandrel::scenes
