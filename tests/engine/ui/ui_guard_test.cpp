// Gestures and listeners go through the engine's guard: a throwing widget or listener owner is
// logged with its path and switched off, and the frame (and the tap) goes on.

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui_fixture.hpp"

using namespace vandrel;
using engine::ui::Button;
using test::UiFixture;

namespace {

// A kick area that fails: on pointer down or on pointer up.
struct FailingPad : engine::ui::Selectable {
  // Picks the one handler that throws: true fails the press and lets the release pass, false the
  // other way round.
  bool failDown = false;
  void pointerDown(glm::vec2) override {
    if (failDown) throw std::runtime_error("kick failed");
  }
  void pointerUp(glm::vec2, bool) override {
    if (!failDown) throw std::runtime_error("release failed");
  }
};

// Owns a click listener that fails.
struct MenuHandler : engine::Component {};

// The name selects the branch in the test body and also ends the generated test's name, so it may
// hold only letters, digits and underscores.
struct Case {
  const char* name;
  const char* message;
  // GoogleTest finds this by argument lookup and prints the name instead of the struct's raw
  // bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class UiGuard : public UiFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // The sink captures this, so the destructor removes it while lines still exists.
  UiGuard() {
    sink = base::Log::addSink(
        [this](base::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
  }
  ~UiGuard() override { base::Log::removeSink(sink); }
  // Both parts have to stand in the same line, which ties the message to the path.
  bool logged(const std::string& a, const std::string& b) const {
    for (const auto& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  int sink;
};

}  // namespace

TEST_P(UiGuard, AThrowingGestureOrListenerSwitchesItsComponentOff) {
  // A std::string, so that == compares the text and not the pointers.
  const std::string which = GetParam().name;
  engine::Object& panel = box(*canvasObject, "Panel", {360, 640}, {720, 1280});
  engine::Component* culprit = nullptr;
  if (which == "listener") {
    Button& b = button(panel, "Kick", {360, 640});
    auto& handler = panel.add<MenuHandler>();
    // The handler is named as the listener's owner, so it is the one switched off, not the button;
    // the logged path therefore ends at Panel.
    b.onClick.add(handler, [] { throw std::runtime_error("listener failed"); });
    culprit = &handler;
  } else {
    auto& pad = box(panel, "Kick", {360, 640}, {200, 100}).add<FailingPad>();
    pad.failDown = which == "pointerDown";
    culprit = &pad;
  }
  // It covers x 0 to 200 and the failing widget 260 to 460, so the two taps never meet.
  auto& bystander = button(*canvasObject, "Other", {100, 100});
  int otherClicks = 0;
  bystander.onClick.add([&] { ++otherClicks; });

  EXPECT_NO_THROW(tap({360, 640}));
  EXPECT_NO_THROW(tap({100, 100})) << "the next frame routes as before";
  EXPECT_EQ(otherClicks, 1);
  EXPECT_FALSE(culprit->enabled());
  EXPECT_TRUE(logged(GetParam().message, which == "listener" ? "Canvas/Panel" : "Canvas/Panel/Kick"))
      << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Dispatch, UiGuard,
                         ::testing::Values(Case{"pointerDown", "kick failed"},
                                           Case{"pointerUp", "release failed"},
                                           Case{"listener", "listener failed"}),
                         [](const auto& param) { return std::string(param.param.name); });
