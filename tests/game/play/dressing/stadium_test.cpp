// Season dressing: level labels, the crowd, lights, stars and the play-time counter.

#include "game/play/dressing/stadium.hpp"
#include "engine/scene3d/light.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/dressing/lights.hpp"
#include "game/play/main_camera.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_fixture.hpp"
#include "platform/services.hpp"

using namespace vandrel;
using namespace vandrel::game::play;

namespace {
// Checks the dressing of a season scene through components placed in a small test world. A typical
// test builds its objects, moves the camera or the ball or sets a flag on the controller, lets
// frames or seconds pass, and then reads lights, materials, text or stored preferences. The camera
// is created with the fixture, after the base class that supplies the world, so a test can move it
// from its first line.
class StadiumScene : public test::PlayScene {
 protected:
  engine::Object& camera = test::makeMainCamera(world, {0, 5, -10});
};
}  // namespace

TEST(StadiumLabels, NumberTheLevelsOfTheSeasonAndMarkTheLastOne) {
  std::vector<std::string> season4, last, pro;
  for (int i = 0; i < 10; ++i) {
    // The index counts from 0 in a season of ten, so season 4 starts at 3 x 10 + 1 = 31 and ends
    // at 40. In season 8, the maximum passed here, index 8 gives 79 but index 9 gives the word in
    // place of 80. With the pro flag, season 12 adds nothing and the count runs from 1 to 10.
    season4.push_back(StadiumVisualHandler::labelText(i, 4, 8, false));
    last.push_back(StadiumVisualHandler::labelText(i, 8, 8, false));
    pro.push_back(StadiumVisualHandler::labelText(i, 12, 8, true));
  }
  EXPECT_EQ(season4.front(), "۳۱");
  EXPECT_EQ(season4.back(), "۴۰");
  EXPECT_EQ(last[8], "۷۹");
  EXPECT_EQ(last.back(), "FINAL");
  EXPECT_EQ(pro.front(), "۱");
  EXPECT_EQ(pro.back(), "۱۰");
}

TEST_F(StadiumScene, TheSeasonSceneStoresItsSeasonAndColoursItsGroundWallsAndLabels) {
  world.services().prefs->setInt("MaxSeason", 8);
  engine::WorldText* label = nullptr;
  engine::MeshRenderer* wallMesh = nullptr;
  world.scenes().add("Start", [](engine::World&) {});
  // Start takes index 0, so loading scene 3 builds Season3, whose first label is 2 x 10 + 1 = 21.
  // The builder fills label and wallMesh when it runs; both are null until the load.
  for (int s = 1; s <= 3; ++s)
    world.scenes().add("Season" + std::to_string(s), [&](engine::World& w) {
      engine::Object& ground = w.create("Ground");
      ground.add<engine::MeshRenderer>();
      engine::Object& wall = w.create("Wall");
      wall.setTag("Wall");
      wallMesh = &wall.add<engine::MeshRenderer>();
      label = &w.create("Label").add<engine::WorldText>();
      auto& v = w.create("Stadium").add<StadiumVisualHandler>();
      v.Ground = &ground;
      v.GroundColor = {0, 1, 0, 1};
      v.WallColor = {1, 0, 0, 1};
      v.MapNumber = {label};
    });
  ASSERT_TRUE(world.loadSceneNow(3));
  frames(1);
  EXPECT_EQ(world.services().prefs->getInt("Season"), 3);
  EXPECT_EQ(label->text(), "۲۱");
  EXPECT_EQ(wallMesh->materialColour(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(world.find("Ground")->get<engine::MeshRenderer>()->materialColour(), glm::vec4(0, 1, 0, 1));
}

TEST_F(StadiumScene, AStandGetsAboutHalfItsSeatsFilledInTwoColoursAndEmptiesOnceThePast) {
  std::vector<int> counts;
  for (int run = 0; run < 20; ++run) {
    camera.transform().setPosition({0, 5, -10});
    engine::Object& viewers = world.create("Viewers");
    world.registerTemplate("Fan", [](engine::Object& fan) {
      fan.addChild("Body").add<engine::MeshRenderer>();
      fan.add<ObstacleManager>();
    });
    make("Stand", {0, 0, 60}, [&](engine::Object& s) {
      auto& m = s.add<StadiumSeatManager>();
      m.ViewrObject = "Fan";
      m.PlatformViewers = &viewers;
      m.Distance = 50.0f;
      m.Color01 = {{1, 0, 0, 1}, {0, 1, 0, 1}};
      m.Color02 = {{0, 0, 1, 1}, {1, 1, 0, 1}};
      for (int i = 0; i < 20; ++i) m.SeatPos.push_back({float(i), 2, 60});
    });
    seconds(1);
    EXPECT_EQ(viewers.childCount(), 0u);  // 70 units away
    // The stand is now 40 units ahead, inside the Distance of 50.
    camera.transform().setPosition({0, 5, 20});
    seconds(0.6);
    counts.push_back(int(viewers.childCount()));
    std::set<std::vector<float>> colours;
    for (std::size_t i = 0; i < viewers.childCount(); ++i) {
      glm::vec4 c = viewers.child(i)->child(0)->get<engine::MeshRenderer>()->materialColour();
      colours.insert({c.r, c.g, c.b});
    }
    // Four colours are on offer, two in each list, but one stand may show two at most.
    EXPECT_LE(colours.size(), 2u);
    camera.transform().setPosition({0, 5, 71});
    seconds(0.6);
    EXPECT_EQ(viewers.childCount(), 0u);
    world.destroy(viewers);
    world.destroy(*world.find("Stand"));
    frames(1);
  }
  double mean = 0;
  for (int c : counts) mean += c / double(counts.size());
  // If each of the 20 seats is filled at even odds, one count has a standard deviation of about
  // 2.2 and the mean of 20 runs about 0.5, so 1.5 leaves three deviations for chance.
  EXPECT_NEAR(mean, 10.0, 1.5);
}

TEST_F(StadiumScene, TheSpotLightTakesTheMapsColourOnceTheAttemptIsReady) {
  engine::Object& spot = make("Spot", {}, [](engine::Object& o) {
    o.add<engine::Light>();
    auto& m = o.add<SpotLightManager>();
    m.mapLight = {{{1, 1, 1, 1}, 1.0f, 0}, {{1, 0, 0, 1}, 2.0f, 3}, {{0, 0, 1, 1}, 3.0f, 3}};
  });
  auto* light = spot.get<engine::Light>();
  frames(1);
  controller.MapNumber = 3;
  controller.isReady = true;
  // The two waits bracket the change: still white 1.4 s after isReady, blue by 1.6 s.
  seconds(1.4);
  EXPECT_EQ(light->colour(), glm::vec3(1, 1, 1));
  seconds(0.2);
  EXPECT_EQ(light->colour(), glm::vec3(0, 0, 1));  // the last matching entry wins
  EXPECT_FLOAT_EQ(light->intensity(), 3.0f);
  controller.isReady = false;
  controller.GoalDone = true;
  frames(1);
  EXPECT_FLOAT_EQ(light->intensity(), 0.0f);
}

TEST_F(StadiumScene, AnApproachLightIsOnWithin25UnitsOfTheBall) {
  engine::Object& lamp = make("Lamp", {0, 5, 40}, [](engine::Object& o) {
    o.add<engine::Light>();
    o.add<LevelLightHandler>();
  });
  moveBall({0, 0.5f, 0});
  frames(2);
  EXPECT_FALSE(lamp.get<engine::Light>()->enabled());
  // The gap along z is exactly 25. The lamp also hangs 4.5 higher, which would make the
  // straight-line distance about 25.4, so the limit is met by z alone.
  moveBall({0, 0.5f, 15});
  frames(1);
  EXPECT_TRUE(lamp.get<engine::Light>()->enabled());
  moveBall({0, 0.5f, 60});
  frames(1);
  EXPECT_TRUE(lamp.get<engine::Light>()->enabled());  // past it
  moveBall({0, 0.5f, 10});
  frames(1);
  EXPECT_FALSE(lamp.get<engine::Light>()->enabled());
}

TEST_F(StadiumScene, TheCupShowsOnceTheCameraIsNearAndStarsComeBackEveryAttempt) {
  engine::Object& cup = world.create("Cup");
  cup.transform().setPosition({0, 0, 100});
  make("Final", {}, [&](engine::Object& o) {
    auto& f = o.add<StadiumFinalHandler>();
    f.Cup = &cup;
    f.Distance = 40.0f;
  });
  engine::Object& stars = make("Stars", {}, [](engine::Object& o) {
    for (int i = 0; i < 3; ++i) o.addChild("Star");
    o.add<StarsInMapHandler>();
  });
  frames(1);
  EXPECT_FALSE(cup.activeSelf());
  // The cup was 110 units away from the camera's first place; now it is 39, just inside the
  // Distance of 40.
  camera.transform().setPosition({0, 5, 61});
  frames(1);
  EXPECT_TRUE(cup.activeSelf());
  stars.child(0)->setActive(false);  // collected
  frames(1);
  EXPECT_FALSE(stars.child(0)->activeSelf());
  // The frame before this one shows that time alone does not bring the star back; this flag does.
  controller.generateAgent = true;
  frames(1);
  EXPECT_TRUE(stars.child(0)->activeSelf());
}

TEST_F(StadiumScene, ThePlayTimeCounterShowsMinutesAndTwoDigitSecondsAndStoresItsValue) {
  struct Case {
    float seconds;
    // Fractions are cut off, not rounded: 59.6 stays at 0:59. Seconds are padded to two digits,
    // minutes are not.
    const char* shown;
  } cases[] = {{125.4f, "2:05"}, {59.6f, "0:59"}, {61.0f, "1:01"}, {0.0f, "0:00"}, {600.0f, "10:00"}};
  for (const Case& c : cases) EXPECT_EQ(TimerForTest::format(c.seconds), c.shown) << c.seconds;
  // Stored before the clock exists, so the count goes on from 58 and reaches a full minute within
  // the wait.
  world.services().prefs->setFloat("Timer", 58.0f);
  engine::Object& canvas = world.create("Canvas");
  auto& text = canvas.add<engine::ui::TextLabel>();
  make("Clock", {}, [&](engine::Object& o) { o.add<TimerForTest>().timerText = &text; });
  seconds(2.1);
  EXPECT_EQ(text.text, "۱:۰۰") << "shown in Persian digits";
  EXPECT_NEAR(world.services().prefs->getFloat("Timer"), 60.0f, 0.05f);
}
