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
