// The captions over play on the real season scenes: the season progress bar follows the maps
// passed and goes by itself, and every caption has its own place, clear of the others and of the
// HUD, even when all of them show at once.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/season_progress_bar.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

class PlayCaptions : public ::testing::Test {
 protected:
  // An object below the canvas by its path, shown or hidden.
  engine::Object& object(const std::string& path) {
    engine::Object* o = w.world().find("UICanvas")->findChild(path);
    if (!o) ADD_FAILURE() << path << " missing";
    return *o;
  }
  engine::ui::UiRect rect(engine::Object& o) { return o.get<engine::ui::RectTransform>()->screenRect(); }
  engine::Object& progress() { return object("SeasonProgressUI"); }
  game::SeasonProgressBar& bar() { return *progress().get<game::SeasonProgressBar>(); }

  // Drops the ball into the goal of map `map` and waits until the season progress shows. After
  // the tenth map the season moves on at once, so that case shows the bar as the level skip does.
  void scoreAt(int map) {
    if (map == 9) {
      w.loadSeason(1, 9);
      w.ball().MapNumber = 10;
      w.ball().SeasonProgress();
      return;
    }
    w.setBestLevel(map);
    w.setBalls(5);
    w.loadSeason(1, map);
    w.placeBall({0.0f, 0.5f, 49.5f});
    w.frames(2);
    // The medal check (0.1 s), the reposition timer (1.5 s), then the progress (0.3 s).
    w.run(1.95);
  }

  playtest::PlayWorld w;
};

bool overlaps(const engine::ui::UiRect& a, const engine::ui::UiRect& b) {
  return !a.intersect(b).empty();
}

}  // namespace

// After the goal on the third map the bar lights three of ten maps, one at a time, with the marker
// on the fourth; after the tenth map it is full with no marker. Then it hides itself.
TEST_F(PlayCaptions, TheSeasonBarFillsToTheMapsPassedAndThenGoes) {
  struct Case {
    int map, passed;
  } cases[] = {{0, 1}, {2, 3}, {9, 10}};
  for (const Case& c : cases) {
    scoreAt(c.map);
    ASSERT_TRUE(progress().activeInHierarchy()) << c.map;
    EXPECT_EQ(object("SeasonProgressUI/SeasonProgressUIText").get<engine::ui::TextLabel>()->text,
              "پیشرفت فصل");
    EXPECT_EQ(bar().target(), c.passed) << c.map;
    EXPECT_LT(bar().lit(), c.passed) << c.map << ": the maps light one after another";

    w.run(game::SeasonProgressBar::kFirstMarkDelay + game::SeasonProgressBar::kMarkInterval * c.passed);
    EXPECT_FLOAT_EQ(bar().filled(), c.passed / 10.0f) << c.map;
    engine::ui::UiRect track = rect(object("SeasonProgressUI/SeasonProgressTrack"));
    engine::ui::UiRect fill = rect(object("SeasonProgressUI/SeasonProgressTrack/SeasonProgressFill"));
    EXPECT_NEAR(fill.size().x, track.size().x * c.passed / 10.0f, 0.5f) << c.map;
    EXPECT_NEAR(fill.max.x, track.max.x, 0.5f) << c.map << ": the fill grows from the right";

    engine::Object& marker = object("SeasonProgressUI/SeasonProgressTrack/SeasonProgressMarker");
    if (c.passed < 10) {
      ASSERT_TRUE(marker.activeInHierarchy()) << c.map;
      float step = track.size().x / 10.0f;
      float centre = rect(marker).center().x;
      EXPECT_NEAR(centre, track.max.x - step * (c.passed + 0.5f), 0.5f)
          << c.map << ": on the map being played";
    } else {
      EXPECT_FALSE(marker.activeInHierarchy()) << "the season is full";
    }

    w.run(game::SeasonProgressBar::kShownSeconds);
    EXPECT_FALSE(progress().activeInHierarchy()) << c.map;
  }
}

// All captions at once (the season's last goal leaves the hint, the goal, a medal, the season end
// and the progress up together): none covers another, the HUD's top bar, the ball counter or the
// play time, and each stays on the screen with its text inside its card.
TEST_F(PlayCaptions, CaptionsShownTogetherNeverOverlapEachOtherOrTheHud) {
  w.loadSeason(1, 0);
  const std::vector<std::string> captions{"ShootUI",     "GoalUI",           "ShootMedalUI",
                                          "EndSeasonUI", "SeasonProgressUI", "RewardBallUi"};
  for (const auto& name : captions) object(name).setActive(true);
  w.frames(1);

  engine::ui::UiRect screen = rect(*w.world().find("UICanvas"));
  std::vector<std::pair<std::string, engine::ui::UiRect>> hud;
  for (const char* name : {"HudBar", "BallsBox", "MenuBtn", "PlayTime"})
    hud.emplace_back(name, rect(object(name)));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    engine::ui::UiRect a = rect(object(captions[i]));
    EXPECT_TRUE(object(captions[i]).activeInHierarchy()) << captions[i];
    EXPECT_EQ(a.intersect(screen).size(), a.size()) << captions[i] << " runs off the screen";
    for (std::size_t j = i + 1; j < captions.size(); ++j)
      EXPECT_FALSE(overlaps(a, rect(object(captions[j])))) << captions[i] << " covers " << captions[j];
    for (const auto& [name, r] : hud) EXPECT_FALSE(overlaps(a, r)) << captions[i] << " covers " << name;
  }
  for (const char* name : {"ShootUI", "GoalUI", "EndSeasonUI"}) {
    engine::ui::UiRect card = rect(object(name)),
                       text = rect(object(std::string(name) + "/" + name + "Text"));
    EXPECT_EQ(text.intersect(card).size(), text.size()) << name;
  }
}

// A lost ball is told: the caption says whether it cost a ball, and at the frontier the counter
// steps down in red with the loss beside it, then settles.
TEST_F(PlayCaptions, ALostBallShowsItsCaptionAndTheCounterStepsDown) {
  struct Case {
    const char* what;
    int best, map;
    const char* caption;
    const char* counterAfter;  // the ball on the spot is not counted
  } cases[] = {
      {"at the frontier", 3, 3, "یک توپ از دست رفت!", "۳"},
      {"a replay below the frontier", 5, 3, "دوباره امتحان کن!", "۴"},
  };
  for (const Case& c : cases) {
    w.setBestLevel(c.best);
    w.setBalls(5);
    w.loadSeason(1, c.map);
    auto text = [&](const std::string& path) { return object(path).get<engine::ui::TextLabel>()->text; };
    EXPECT_EQ(text("BallsBox/BallsCounter"), "۴") << c.what;
    w.blockFirstKick();
    w.tap();
    w.run(0.3);
    ASSERT_TRUE(object("LostBallUI").activeInHierarchy()) << c.what;
    EXPECT_EQ(text("LostBallUI/LostBallUIText"), c.caption) << c.what;
    EXPECT_FALSE(object("ShootUI").activeInHierarchy()) << c.what;

    w.run(1.8);  // the reposition after the crash, then the next attempt's start charges
    EXPECT_EQ(text("BallsBox/BallsCounter"), c.counterAfter) << c.what;
    engine::Object& mark = object("BallsBox/BallsLostMark");
    bool charged = std::string(c.counterAfter) == "۳";
    EXPECT_EQ(mark.activeInHierarchy(), charged) << c.what;
    if (charged) {
      EXPECT_EQ(mark.get<engine::ui::TextLabel>()->text, "-۱");
      w.run(1.5);
      EXPECT_FALSE(mark.activeInHierarchy()) << "the loss mark goes";
      EXPECT_EQ(text("BallsBox/BallsCounter"), "۳");
    }
    EXPECT_FALSE(object("LostBallUI").activeInHierarchy()) << c.what << ": the caption goes";
  }
}

// One caption at a time: the goal puts the final-kick hint away, and the hint cannot come back
// over the goal.
TEST_F(PlayCaptions, TheGoalWinsOverTheFinalKickHint) {
  w.setBestLevel(2);
  w.setBalls(5);
  w.loadSeason(1, 2);
  w.placeBall({0.0f, 0.5f, 45.0f});  // inside the final-kick zone
  w.frames(2);
  ASSERT_TRUE(object("ShootUI").activeInHierarchy());
  w.placeBall({0.0f, 0.5f, 49.5f});
  w.run(0.2);
  EXPECT_TRUE(object("GoalUI").activeInHierarchy());
  EXPECT_FALSE(object("ShootUI").activeInHierarchy());
  w.placeBall({0.0f, 0.5f, 45.0f});  // the ball rolls back through the zone
  w.frames(2);
  EXPECT_FALSE(object("ShootUI").activeInHierarchy()) << "the hint stays away under the goal";
}

// The season's last goal: the goal, the full progress bar, then the season end, each alone on the
// screen, and the bar reaches ten of ten before it gives way.
TEST_F(PlayCaptions, TheSeasonEndShowsOneOverlayAtATime) {
  w.setBestLevel(9);
  w.setBalls(5);
  w.prefs().setInt("BallChest", 0);
  w.loadSeason(1, 9);
  w.placeBall({0.0f, 0.5f, 49.5f});
  const std::vector<std::string> overlays{"GoalUI", "SeasonProgressUI", "EndSeasonUI", "LostBallUI",
                                          "ShootUI"};
  std::vector<std::string> order;
  int fullestBar = 0;
  for (int frame = 0; frame < 60 * 7 && w.world().activeSceneName() == "1"; ++frame) {
    w.frames(1);
    if (w.world().activeSceneName() != "1") break;
    std::vector<std::string> up;
    for (const auto& name : overlays)
      if (object(name).activeInHierarchy()) up.push_back(name);
    ASSERT_LE(up.size(), 1u) << "frame " << frame << ": " << up.front() << " with " << up.back();
    if (!up.empty() && (order.empty() || order.back() != up.front())) order.push_back(up.front());
    if (progress().activeInHierarchy()) fullestBar = std::max(fullestBar, bar().lit());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"GoalUI", "SeasonProgressUI", "EndSeasonUI"}));
  EXPECT_EQ(fullestBar, 10) << "the bar is never cut before it is full";
  EXPECT_NE(w.world().activeSceneName(), "1") << "the season went on";
}
