// press and tap of the headless runner on a tiny canvas of the test's own (not a game scene).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "app/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_system.hpp"
#include "vandrel_process.hpp"

using namespace vandrel;
namespace ui = engine::ui;

namespace {

// Takes the rectangle's middle rather than a corner: the pivot is set to (0.5, 0.5), so `centre`
// is where the middle lies, measured from the parent's anchor at (0, 0).
engine::Object& box(engine::Object& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
  engine::Object& o = parent.addChild(name);
  o.add<ui::RectTransform>().place(glm::vec2(0.0f), size, centre);
  o.get<ui::RectTransform>()->pivot = glm::vec2(0.5f);
  return o;
}

// A button that counts its clicks in a stored key, so the report shows them.
void countingButton(engine::Object& parent, const std::string& name, glm::vec2 centre) {
  auto& b = box(parent, name, centre, {200, 100}).add<ui::Button>();
  engine::World& world = parent.world();
  // The name is captured by copy because the callback runs after this function has returned. The
  // world is captured by reference, so it has to outlive the button.
  b.onClick.add([&world, name] {
    auto& prefs = *world.services().prefs;
    // A key not yet stored reads as 0, so the first click in a new store writes 1.
    prefs.setInt(name, prefs.getInt(name) + 1);
  });
}

// The order of creation matters here: a later sibling lies over an earlier one, which is how
// Curtain comes to cover Covered.
void tinyCanvas(engine::SceneList& list) {
  list.add("UiCheck", [](engine::World& world) {
    engine::Object& root = world.create("UICanvas");
    root.add<ui::Canvas>();
    countingButton(root, "Play", {360, 900});
    box(root, "Title", {360, 1200}, {600, 80}).add<ui::TextLabel>().text = "بازی";
    engine::Object& panel = box(root, "Panel", {360, 640}, {720, 400});
    countingButton(panel, "Hidden", {360, 200});
    // Only the parent is switched off. Hidden stays active itself, so the refusal has to find
    // Panel by looking up the parents.
    panel.setActive(false);
    countingButton(root, "Covered", {360, 300});
    // Spans x 0 to 720 and y 200 to 400, around the button's 260 to 460 and 250 to 350, so no part
    // of Covered is left free.
    box(root, "Curtain", {360, 300}, {720, 200}).add<ui::Image>();
    engine::Object& kick = box(root, "ShootTouch", {360, 500}, {720, 200});
    countingButton(*kick.parent(), "Kick", {360, 500});
    world.subsystem<ui::UiSystem>().setTapArea(kick.get<ui::RectTransform>());
  });
}

class UiPress : public vandrel::test::TempFolderTest {
 protected:
  // Runs the script on the tiny canvas; the exit status, and the report in report_.
  int run(std::vector<std::string> commands) {
    app::Options options;
    options.headless = true;
    options.commands = std::move(commands);
    options.reportPath = (dir_ / "report.json").string();
    // The counts live in the stored prefs, so a shared folder would carry clicks from one run into
    // the next and break the exact counts expected below.
    options.dataDir = (dir_ / ("data" + std::to_string(runs_++))).string();  // a fresh store each run
    int status = app::HeadlessRunner(options, tinyCanvas).run();
    std::ifstream in(options.reportPath);
    // Parsing throws when the report is absent or cut short, so a run that writes none fails the
    // test instead of leaving the previous report in place.
    report_ = nlohmann::json::parse(in);
    return status;
  }
  bool logged(const std::string& text) const {
    for (const auto& line : report_["log"])
      if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }

  int runs_ = 0;
  nlohmann::json report_;
};

}  // namespace

TEST_F(UiPress, PressClicksAVisibleButtonThroughTheNormalTapPath) {
  ASSERT_EQ(run({"press Play", "press Play", "wait 0.5"}), 0) << report_.dump(2);
  EXPECT_EQ(report_["prefs"]["Play"], 2);
  // At 60 simulated frames a second, "wait 0.5" takes 30 frames.
  EXPECT_EQ(report_["frames"], 2 + 30);  // one frame a press
  EXPECT_EQ(report_["texts"]["Title"], "بازی");
  auto visible = report_["visible"].get<std::vector<std::string>>();
  // Panel and Hidden are absent, but Covered is listed: visible here means active, not free to be
  // tapped.
  EXPECT_EQ(visible, (std::vector<std::string>{"UICanvas", "Play", "Title", "Covered", "Curtain",
                                               "ShootTouch", "Kick"}));
}

TEST_F(UiPress, PressRefusesWhatAPlayerCouldNotTapAndTheRunFails) {
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"Hidden", "press Hidden: Hidden is hidden (Panel is hidden)"},
      {"Covered", "press Covered: Covered is covered by Curtain"},
      {"Nobody", "press Nobody: no button named Nobody"},
  };
  for (const Case& c : cases) {
    // The second "press Play" is there to show the stop: had the script gone on, Play would count
    // 2.
    EXPECT_EQ(run({"press Play", std::string("press ") + c.name, "press Play"}), 1) << c.name;
    EXPECT_TRUE(logged(c.reason)) << c.name << "\n" << report_["log"].dump(2);
    EXPECT_EQ(report_["prefs"]["Play"], 1) << "the script stops at the refused press";
    EXPECT_FALSE(report_["prefs"].contains(c.name));
  }
}

TEST_F(UiPress, TapTouchesTheKickArea) {
  ASSERT_EQ(run({"tap", "wait 0.1"}), 0);
  EXPECT_EQ(report_["prefs"]["Kick"], 1);
}

TEST(UiPressBinary, APressThatFindsNoButtonEndsTheProgramWithStatusOneAndTheReason) {
  // The inner quotes keep the command and its argument together as one shell word after --do.
  auto run = vandrel::test::runVandrel("--headless --do \"press MainMenuPanel\"");
  EXPECT_EQ(run.status, 1);
  const std::string& output = run.output;
  EXPECT_NE(output.find("press MainMenuPanel: no button named MainMenuPanel"), std::string::npos) << output;
}
