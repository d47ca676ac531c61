// The device's toasts on the real scenes, in-process with the fake device: one at a time in the
// order they came, on the real-time clock, above every canvas, letting taps through.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/toasts/toast_presenter.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

namespace {

class ToastLayer : public ::testing::Test {
 protected:
  ToastLayer() {
    scenes::registerBuildList(world.scenes());
    world.services().prefs->setInt("Tutorial", 2);  // past the tutorial: the menu greets
    world.loadSceneNow(0);
  }

  void runSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.tick(1.0 / 60);
  }
  void toast(const std::string& text) { world.services().device->showToast(text); }
  engine::ui::UiSystem& ui() { return world.subsystem<engine::ui::UiSystem>(); }

  // The toast's text as the runner's report would list it, or "" when none is on screen.
  std::string onScreen() {
    std::string shown;
    for (auto& [name, text] : ui().visibleTexts())
      if (name == "ToastText") shown = text;
    return shown;
  }
  engine::ui::UiRect screenRectOf(const char* name) {
    engine::Object* o = world.find(name);
    return o ? o->get<engine::ui::RectTransform>()->screenRect() : engine::ui::UiRect{};
  }

  engine::World world;
};

// Three lines or more at the toast's size, in pieces short enough to stay put when formatted.
const std::string kLongToast = std::string("اتصال به سرور برقرار نشد؛ ") +
                               "لطفاً چند دقیقه‌ی دیگر " + "دوباره امتحان کنید تا " +
                               "جایزه‌ی روزانه‌ی شما ثبت شود";

bool overlaps(const engine::ui::UiRect& a, const engine::ui::UiRect& b) {
  return !a.intersect(b).empty();
}

}  // namespace

// Two toasts in a row: the first for its 2 s and fade, then the second, then nothing; all with
// the game frozen (time scale 0, as under the menu), since toasts run on the real-time clock.
TEST_F(ToastLayer, ToastsShowOneAtATimeInTheOrderTheyCameEvenWithTheGameFrozen) {
  runSeconds(0.1);
  world.setTimeScale(0.0);
  toast("اول");
  toast("دوم");
  const double shown = game::ToastPresenter::kShownSeconds, fade = game::ToastPresenter::kFadeOutSeconds;
  struct Step {
    double at;  // seconds after the toasts were queued
    const char* expected;
  } steps[] = {
      {0.05, "اول"},
      {shown - 0.1, "اول"},
      {shown + fade - 0.05, "اول"},
      {shown + fade + 0.1, "دوم"},
      {2 * (shown + fade) - 0.05, "دوم"},
      {2 * (shown + fade) + 0.1, ""},
  };
  double now = 0.0;
  for (const Step& step : steps) {
    runSeconds(step.at - now);
    now = step.at;
    EXPECT_EQ(onScreen(), step.expected) << "at " << step.at << " s";
  }
  EXPECT_EQ(world.find("ToastCanvas"), nullptr) << "the layer is off once the queue is empty";
  for (const std::string& name : ui().visibleNames())
    EXPECT_EQ(name.rfind("Toast", 0), std::string::npos) << name;
  EXPECT_EQ(world.activeSceneName(), "Startup") << "the frozen game did not move on";
}

// Over the menu of the first season: drawn after every other object, clear of the top bar's ball
// counter and the play button, and a tap on the pill reaches what lies under it.
TEST_F(ToastLayer, TheToastIsDrawnOnTopClearOfTheHudAndLetsTapsThrough) {
  runSeconds(4);
  ASSERT_EQ(world.activeSceneName(), "1");
  ASSERT_NE(world.find("PlayBtn"), nullptr) << "the menu greets";
  toast(std::string(platform::kProgressNotSavedToast));
  runSeconds(0.5);

  ASSERT_EQ(onScreen(), platform::kProgressNotSavedToast);
  EXPECT_EQ(ui().visibleNames().back(), "ToastText");
  const engine::ui::UiRect pill = screenRectOf("Toast");
  EXPECT_FALSE(pill.empty());
  for (const char* name : {"BallsBox", "HudBar", "PlayBtn", "MenuBtn"})
    EXPECT_FALSE(overlaps(pill, screenRectOf(name))) << name;

  const engine::ui::HitResult hit = ui().hitTest(pill.center());
  for (engine::Object* o = hit.hit; o; o = o->parent())
    EXPECT_NE(o->name(), "Toasts") << "the toast took the tap";
}

// The pill hugs a short text and wraps a long one inside the screen, never cutting it.
TEST_F(ToastLayer, ThePillHugsAShortTextAndWrapsALongOneWithinTheScreen) {
  runSeconds(0.1);
  toast("متن کپی شد");
  toast(kLongToast);
  runSeconds(0.5);
  const engine::ui::UiRect shortPill = screenRectOf("Toast"), shortText = screenRectOf("ToastText");
  runSeconds(game::ToastPresenter::kShownSeconds + game::ToastPresenter::kFadeOutSeconds);
  ASSERT_NE(onScreen().find("اتصال"), std::string::npos);
  const engine::ui::UiRect longPill = screenRectOf("Toast"), longText = screenRectOf("ToastText");

  const engine::ui::UiRect screen{glm::vec2(0.0f), world.input().screenSize()};
  for (const auto& [pill, text] : {std::pair{shortPill, shortText}, std::pair{longPill, longText}}) {
    EXPECT_EQ(pill.intersect(screen).size(), pill.size()) << "the pill lies on the screen";
    EXPECT_EQ(pill.intersect(text).size(), text.size()) << "the text lies inside its pill";
  }
  EXPECT_LT(shortPill.size().x, screen.size().x / 2) << "a short text gets a short pill";
  EXPECT_GT(longPill.size().y, 2.5f * shortText.size().y) << "a long text wraps to three lines or more";
  EXPECT_GT(longPill.size().x, shortPill.size().x);
}

// The layer is made once and outlives scene loads: a toast goes on showing while the start-up
// scene is loaded again, and there is still one layer.
TEST_F(ToastLayer, TheLayerIsMadeOnceAndAToastOutlivesASceneLoad) {
  runSeconds(0.1);
  toast("اول");
  runSeconds(0.5);
  world.loadScene(0);
  runSeconds(0.5);
  EXPECT_EQ(onScreen(), "اول");
  int layers = 0;
  for (auto& root : world.roots()) layers += root->name() == "Toasts";
  EXPECT_EQ(layers, 1);
}
