// The keeper's solid body dives with its figure: on a season scene whose maps hold only a keeper,
// a final kick from the right makes it dive right; a shot at the spot it dived to is saved, a
// shot at the spot it left goes in.

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "play_fixture.hpp"
#include "scenes/season_scene.hpp"

using namespace vandrel;

namespace {

constexpr const char* kKeeperOnly = R"({
  "start": [0, 0.3, 0],
  "field": {"center": [0, -0.5, 24], "size": [14, 1, 56]},
  "finish": {"center": [0, 1, 42], "size": [14, 2, 8]},
  "goal": {"center": [0, 1.2, 49.5], "size": [12, 2.4, 3]},
  "uprights": {"center": [0, 0, 48], "width": 12, "height": 2.6},
  "opponents": [{"kind": "keeper", "position": [0, 0, 47.3]}]
})";

class KeeperDive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string maps;
    for (int i = 0; i < game::kMapsPerSeason; ++i) maps += std::string(i ? "," : "") + kKeeperOnly;
    auto parsed = game::parseSeason(R"({"season": 2, "map_spacing": 60,
      "kick": {"shoot_force": 22, "up_force": 90, "final_force": 40, "final_up_force": 250},
      "ball": {"mass": 1, "drag": 0.5, "radius": 0.3, "bounciness": 0.3}, "maps": [)" +
                                        maps + "]}",
                                    "keeper.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    game::SeasonData data = std::move(parsed).value();
    w.loadSeasonData("KeeperTest", data);
    keeper = w.world().find("Map0")->findChild("Keeper");
    ASSERT_TRUE(keeper);
  }

  enum class Aim { WhereItLies, WhereItStood };
  struct Shot {
    float x = 0.0f;        // where it was aimed across the goal
    bool touched = false;  // it met the keeper ("Goaler")
    bool scored = false;
    float endZ = 0.0f;  // where the ball is at the end
  };

  // A final kick from the right of the keeper (it dives right, to +x); the kicked ball is stopped
  // again where it lay, and once the keeper lies on the grass a straight low shot is fired at the
  // spot the figure lies on or at the spot it stood on. The ball stays inside the keeper's area all
  // along: a ball that came in again would make it turn toward the ball once more.
  Shot diveThenShoot(Aim aim) {
    glm::vec3 stood = keeper->transform().position();
    w.placeBall({0.5f, 0.3f, 44.0f});
    w.run(0.3);
    w.tap();
    w.frames(2);
    EXPECT_TRUE(keeper->getInChildren<engine::Animator>()->getBool("Right"));
    w.placeBall({0.5f, 0.3f, 44.0f});
    w.run(0.9);  // the dive is over
    Shot shot;
    shot.x = aim == Aim::WhereItLies ? torso().x : stood.x;
    w.placeBall({shot.x, 0.35f, 45.0f});
    w.body().setVelocity({0.0f, 0.0f, 12.0f});
    w.run(0.4);
    shot.touched = w.ball().MedalGoalerRage;
    shot.scored = w.ball().GoalDone;
    shot.endZ = w.ballPosition().z;
    return shot;
  }
  // The middle of the keeper's drawn torso.
  glm::vec3 torso() const { return keeper->findChild("Model/Hips/Torso/TorsoMesh")->transform().position(); }

  playtest::PlayWorld w;
  engine::Object* keeper = nullptr;
};

}  // namespace

TEST_F(KeeperDive, AShotAtTheSpotItDivedToIsSaved) {
  Shot shot = diveThenShoot(Aim::WhereItLies);
  EXPECT_GT(shot.x, 1.5f) << "the figure lies well right of the middle";
  EXPECT_LT(torso().y, 0.6f) << "on the grass";
  EXPECT_TRUE(shot.touched);
  EXPECT_FALSE(shot.scored);
  EXPECT_LT(shot.endZ, torso().z) << "the ball bounced off in front of the drawn keeper";
}

TEST_F(KeeperDive, AShotAtTheSpotItLeftGoesIn) {
  Shot shot = diveThenShoot(Aim::WhereItStood);
  EXPECT_FALSE(shot.touched) << "nothing stands there any more";
  EXPECT_TRUE(shot.scored);
}
