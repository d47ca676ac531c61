// Sliders, text inputs, toggles, scroll lists and listener ownership.

#include <gtest/gtest.h>

#include "engine/ui/scroll_list.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"
#include "ui_fixture.hpp"

using namespace vandrel;
using engine::ui::Button;
using engine::ui::Slider;
using engine::ui::TextInput;
using test::UiFixture;

using Widgets = UiFixture;

TEST_F(Widgets, ASliderKeepsItsValueInRangeAndTellsItsListeners) {
  auto& slider = box(*canvasObject, "SeasonsSlider", {360, 640}, {400, 40}).add<Slider>();
  std::vector<float> heard;
  slider.onValueChanged.add([&](float v) { heard.push_back(v); });

  slider.setWholeNumbers(true);
  slider.setRange(1, 4);  // pulls the value 0 up to 1
  // Rounds to 3; the 9 after it is cut to the range's end, 4.
  slider.setValue(3.4f);
  slider.setValue(9);
  slider.setValue(4);  // no change, no call
  slider.setValueWithoutNotify(2);
  // The 1 comes from setRange alone: a range that moves the value notifies as a set does. The
  // repeated 4 and the silent 2 leave no trace.
  EXPECT_EQ(heard, (std::vector<float>{1, 3, 4}));
  EXPECT_EQ(slider.value(), 2);

  // Pressed at three quarters of its length, then dragged to the start.
  slider.setWholeNumbers(false);
  slider.setRange(0, 100);
  // Cleared after the range is set, so only the gesture's calls are counted.
  heard.clear();
  // The slider runs from x 160 to 560, so 460 is (460 - 160) / 400 = 0.75 of it, or 75. The drag
  // to 100 lies left of the start and is cut to 0, and the release at the same point adds no call.
  pointer(engine::PointerEvent::Phase::Down, screen({460, 640}));
  pointer(engine::PointerEvent::Phase::Move, screen({100, 660}));
  pointer(engine::PointerEvent::Phase::Up, screen({100, 660}));
  world.tick(1.0 / 60.0);
  EXPECT_EQ(heard, (std::vector<float>{75, 0}));

  slider.interactable = false;
  tap({460, 640});
  // A slider that took this tap would read 75 again.
  EXPECT_EQ(slider.value(), 0);
}

TEST_F(Widgets, ASliderStretchesItsFill) {
  engine::Object& o = box(*canvasObject, "Bar", {360, 640}, {400, 40});
  auto& slider = o.add<Slider>();
  auto& fill = *box(o, "Fill", {0, 0}, {0, 0}).get<engine::ui::RectTransform>();
  slider.fill = &fill;
  slider.setRange(0, 10);
  slider.setValue(2.5f);
  // The fill follows through its right anchor, not its size: 2.5 of 10 puts the anchor at a
  // quarter of the bar's width.
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
}

struct InputCase {
  const char* name;
  // 0 means no limit, as the case "plain" shows.
  std::size_t limit;
  bool digitsOnly;
  const char* typed;
  const char* expected;
};

class TextEntry : public UiFixture, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TextEntry, TypedTextIsFilteredAndLimitedPerCharacter) {
  const InputCase& c = GetParam();
  auto& input = box(*canvasObject, "giftcode", {360, 640}, {400, 80}).add<TextInput>();
  input.characterLimit = c.limit;
  if (c.digitsOnly) input.characterFilter = TextInput::isDigit;
  tap({360, 640});
  ASSERT_EQ(ui.focusedInput(), &input);
  // True means that a focused entry took the text, not that each character passed: it also holds
  // for the cases that drop some.
  EXPECT_TRUE(ui.typeText(c.typed));
  EXPECT_EQ(input.text(), c.expected);
}

// The filter works before the limit. "0912 345 6789 0" has 12 digits, and with the spaces gone the
// first 11 fit; counting the spaces would leave only 9. The limit counts characters, not UTF-8
// bytes: three Persian letters take six bytes. Persian digits pass isDigit too.
INSTANTIATE_TEST_SUITE_P(Cases, TextEntry,
                         ::testing::Values(InputCase{"plain", 0, false, "AB12 cd", "AB12 cd"},
                                           InputCase{"limit", 4, false, "abcdef", "abcd"},
                                           InputCase{"limitCountsLetters", 3, false, "سلام", "سلا"},
                                           InputCase{"digits", 0, true, "09a12-۳۴", "0912۳۴"},
                                           InputCase{"digitsAndLimit", 11, true, "0912 345 6789 0",
                                                     "09123456789"},
                                           InputCase{"noControlCharacters", 0, false, "a\nb\tc", "abc"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Widgets, ATextInputDeliversValueAndEndEditCallbacks) {
  auto& input = box(*canvasObject, "insert_name", {360, 640}, {400, 80}).add<TextInput>();
  button(*canvasObject, "chane_name", {360, 300});
  // Only a hint: letters still go in below, since no filter is set.
  input.keyboard = engine::ui::KeyboardHint::Numeric;
  std::vector<std::string> changes, ends;
  input.onValueChanged.add([&](const std::string& t) { changes.push_back(t); });
  input.onEndEdit.add([&](const std::string& t) { ends.push_back(t); });

  EXPECT_FALSE(ui.typeText("x"));  // no focus yet
  tap({360, 640});
  EXPECT_TRUE(ui.typeText("Al"));
  EXPECT_TRUE(ui.typeText("i"));
  // C3 opens a two-byte sequence and 28 cannot continue it. The text stays "Ali" and no change is
  // reported.
  EXPECT_FALSE(ui.typeText("\xC3\x28"));  // not UTF-8: refused, nothing lost
  // Takes off the last character and reports it as a change, the second "Al" in the list.
  EXPECT_TRUE(ui.eraseText());
  EXPECT_TRUE(ui.submitText());
  EXPECT_EQ(changes, (std::vector<std::string>{"Al", "Ali", "Al"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Al"}));
  EXPECT_EQ(ui.focusedInput(), nullptr);

  // A tap on another widget ends the edit too, and so does hiding the entry.
  tap({360, 640});
  // The text outlives the end of an edit, so this adds to "Al" and gives "Ali".
  ui.typeText("i");
  tap({360, 300});
  tap({360, 640});
  input.object().setActive(false);
  // The third entry comes from hiding the input with nothing typed since the last end: an edit's
  // end is reported even when the text is unchanged.
  EXPECT_EQ(ends, (std::vector<std::string>{"Al", "Ali", "Ali"}));
  EXPECT_FALSE(ui.typeText("x"));
}

TEST_F(Widgets, AToggleFlipsOnClickAndShowsItsCheckmark) {
  engine::Object& o = box(*canvasObject, "AudioToggle", {360, 640}, {100, 100});
  auto& toggle = o.add<engine::ui::Toggle>();
  engine::Object& mark = box(o, "Check", {50, 50}, {40, 40});
  toggle.checkmark = &mark;
  // Gives the test a known start without a call, so the first tap has to turn it on.
  toggle.setIsOnWithoutNotify(false);
  std::vector<bool> heard;
  toggle.onValueChanged.add([&](bool on) { heard.push_back(on); });
  tap({360, 640});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.activeSelf());
  tap({360, 640});
  EXPECT_FALSE(mark.activeSelf());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(Widgets, ListenersGoAwayWithTheirOwnerOrWhenRemoved) {
  Button& shared = button(*canvasObject, "remove", {360, 640});
  struct Row : engine::Component {};
  engine::Object& row1 = world.create("row1");
  engine::Object& row2 = world.create("row2");
  int calls1 = 0, calls2 = 0, unowned = 0;
  shared.onClick.add(row1.add<Row>(), [&] { ++calls1; });
  shared.onClick.add(row2.add<Row>(), [&] { ++calls2; });
  auto freeId = shared.onClick.add([&] { ++unowned; });

  world.destroy(row1);
  world.tick(1.0 / 60.0);
  tap({360, 640});
  EXPECT_EQ(calls1, 0);
  EXPECT_EQ(calls2, 1);
  // Three were added; the destroyed row's listener has left the list and is not merely skipped.
  EXPECT_EQ(shared.onClick.size(), 2u);

  EXPECT_TRUE(shared.onClick.remove(freeId));
  // An id already removed gives false and leaves the other listeners in place.
  EXPECT_FALSE(shared.onClick.remove(freeId));
  tap({360, 640});
  EXPECT_EQ(unowned, 1);
  EXPECT_EQ(calls2, 2);
  // Takes owned listeners too, though row2 still lives.
  shared.onClick.removeAll();
  tap({360, 640});
  EXPECT_EQ(calls2, 2);
}

TEST_F(Widgets, AThrowingListenerDoesNotStopTheOthers) {
  Button& b = button(*canvasObject, "b", {360, 640});
  int after = 0;
  // Added first and without an owner, so the count below shows that the call goes on past the
  // throw.
  b.onClick.add([] { throw std::runtime_error("broken handler"); });
  b.onClick.add([&] { ++after; });
  tap({360, 640});
  EXPECT_EQ(after, 1);
}

class ScrollListTest : public UiFixture {
 protected:
  // A 600 x 400 view at the middle of the canvas with ten 100-high rows of buttons.
  ScrollListTest() {
    // Covers y 440 to 840 and x 60 to 660 in canvas units, the bounds behind the numbers in the
    // tests below.
    engine::Object& view = box(*canvasObject, "friends_view", {360, 640}, {600, 400});
    list = &view.add<engine::ui::ScrollList>();
    auto& content = view.addChild("friends_list_panrent").add<engine::ui::RectTransform>();
    // Pinned to the view's top edge across its full width, with the pivot at the top, so the
    // content grows downwards as rows are added.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 0};
    list->content = &content;
    list->rowSpacing = 100;
    list->setRowCount(10);
    for (int i = 0; i < 10; ++i) {
      Button& row = button(content.object(), "row" + std::to_string(i), {300, 0}, {600, 100});
      // Gives the row its place by index; all ten buttons were made at the same point.
      list->placeRow(*row.object().get<engine::ui::RectTransform>(), i);
      row.onClick.add([this, i] { clicked.push_back(i); });
    }
  }
  // Press, move and release are all queued before the one tick, so the list has to handle the
  // whole drag within a frame.
  void drag(glm::vec2 from, glm::vec2 to) {
    pointer(engine::PointerEvent::Phase::Down, screen(from));
    pointer(engine::PointerEvent::Phase::Move, screen(to));
    pointer(engine::PointerEvent::Phase::Up, screen(to));
    world.tick(1.0 / 60.0);
  }
  engine::ui::ScrollList* list;
  std::vector<int> clicked;
};

TEST_F(ScrollListTest, RowsAreClickableOnlyInsideTheView) {
  tap({360, 790});  // the first row: view top 840, rows 100 high
  EXPECT_EQ(clicked, std::vector<int>{0});
  // Row 6 starts 600 below the view's top, at y 240, under the bottom edge at 440. Row 3 covers
  // 440 to 540 and just fits.
  EXPECT_EQ(ui.pressTarget("row6").error(), "row6 is scrolled out of its list's view");
  EXPECT_TRUE(ui.pressTarget("row3").ok());
}

TEST_F(ScrollListTest, DraggingScrollsWithinTheContentAndDoesNotClick) {
  drag({360, 790}, {360, 1090});  // up by 300 units
  EXPECT_TRUE(clicked.empty());
  // Dragging up makes the offset negative. The press began on row 0, whose click is dropped once
  // the drag scrolls.
  EXPECT_FLOAT_EQ(list->scrollOffset().y, -300.0f);
  tap({360, 790});
  // 300 units are three rows of 100, so row 3 now stands where row 0 was.
  EXPECT_EQ(clicked, std::vector<int>{3});

  drag({360, 500}, {360, 1200});  // far past the end: stops at the last row
  // Ten rows make 1000 units and the view shows 400, so the offset stops at -600 instead of -1000.
  // The drag back by 700 would reach 100 and stops at 0.
  EXPECT_FLOAT_EQ(list->scrollOffset().y, -600.0f);
  drag({360, 800}, {360, 100});  // and back past the start
  EXPECT_FLOAT_EQ(list->scrollOffset().y, 0.0f);
}

TEST_F(ScrollListTest, TheMoreCueShowsWhileRowsLieBelowTheView) {
  // A child of the canvas, beside the view and not in its content, so it does not scroll with the
  // rows.
  engine::Object& cue = box(*list->object().parent(), "more_cue", {360, 460}, {200, 40});
  list->moreCue = &cue;
  list->setRowCount(10);
  EXPECT_TRUE(cue.activeSelf()) << "ten rows, four in view";
  drag({360, 500}, {360, 1200});  // to the end: the last row is in view
  EXPECT_FALSE(cue.activeSelf());
  // Down by 300 takes the offset from -600 to -300, which leaves three rows below the view.
  drag({360, 800}, {360, 500});  // back up a little
  EXPECT_TRUE(cue.activeSelf());
  // No tick follows, so setRowCount itself has to update the cue. Four rows of 100 equal the
  // view's 400, and nothing is left below.
  list->setRowCount(4);  // the rows fit exactly
  EXPECT_FALSE(cue.activeSelf());
}

struct DirectionCase {
  const char* text;
  engine::ui::TextDirection direction;
  bool rightToLeft;
};

TEST(TextLabel, DirectionComesFromTheFirstLetterUnlessSet) {
  using D = engine::ui::TextDirection;
  // Digits, spaces and signs do not decide: "12 balls سلام" goes by its b, and a text without a
  // letter runs left to right. A set direction wins over the letters, as "Hello" with RightToLeft
  // shows.
  const DirectionCase cases[] = {
      {"سلام دنیا", D::Auto, true},      {"Hello", D::Auto, false},       {"۱۲۳ توپ", D::Auto, true},
      {"12 balls سلام", D::Auto, false}, {"123 !", D::Auto, false},       {"", D::Auto, false},
      {"Hello", D::RightToLeft, true},   {"سلام", D::LeftToRight, false},
  };
  for (const DirectionCase& c : cases) {
    // Made without an object or a world: the answer needs only the label's text and direction.
    engine::ui::TextLabel label;
    label.text = c.text;
    label.direction = c.direction;
    EXPECT_EQ(label.isRightToLeft(), c.rightToLeft) << c.text;
  }
}
