#pragma once
// A world with the game's build list on fake services, for driving the play scenes in-process.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"
#include "game/state/integrity.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"
#include "scenes/season_scene.hpp"

namespace vandrel::playtest {

// Stands in for the main canvas controller: records which of the canvas's operations the ball's
// signals would have called. It listens from its creation on, as the canvas does.
class RecordingCanvas : public engine::Component {
 public:
  std::vector<std::string> calls;
  bool hasChestPanel = true;
  int count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }

  void onCreate() override {
    engine::Object* ballObject = world().find("Soccer Ball");
    auto* ball = ballObject ? ballObject->get<game::FootBallHandler>() : nullptr;
    if (!ball) return;
    game::BallSignals& s = ball->signals;
    record(s.greetingShown, {"SetCameraEffectsOn"});
    record(s.ballsChanged, {"BallsCounterSet"});
    record(s.outOfBalls, {"OpenZeroBallsPanel"});
    record(s.startAgainOffered, {"OpenStartAgainPanel"});
    record(s.skipOffered, {"OpenSkipPanel"});
    record(s.tutorialStarts, {"TutorialPanelsOpen"});
    record(s.tutorialPageTurned, {"TutorialPanelContinueBtn"});
    record(s.shieldSpent, {"setShieldTimes"});
    record(s.ballLevelRaised, {"PlayNewBallCall"});
    record(s.chestBallAdded, {"SetChest"});
    record(s.seasonsFinished, {"OpenMainMenuPanelBtn", "OpenSeasonsMenuPanel"});
    record(s.challengeFailed, {"ShowChallengeFailed"});
    links_.push_back(s.chestPanelAsked.connect([this](bool& opened) {
      calls.push_back("OpenChestPanel");
      opened = opened || hasChestPanel;
    }));
    links_.push_back(s.kickAreaShown.connect([this](bool shown) {
      if (engine::Object* shoot = world().find("UICanvas/ShootTouch")) shoot->setActive(shown);
    }));
  }

 private:
  void record(engine::Signal<>& signal, std::vector<std::string> names) {
    links_.push_back(
        signal.connect([this, names] { calls.insert(calls.end(), names.begin(), names.end()); }));
  }
  std::vector<engine::Connection> links_;
};

class PlayWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  PlayWorld() : services_(platform::Services::fakes()) {
    world_ = std::make_unique<engine::World>(engine::WorldOptions{&services_, 7});
    scenes::registerBuildList(world_->scenes());
    prefs().setInt("MaxSeason", scenes::kSeasonCount);
    prefs().setInt("Season", 1);
    prefs().setInt("Tutorial", 1);
    prefs().setInt("FirstStart", 1);  // past the first scene of the run: no greeting menu
    setBalls(20);
    setBestLevel(0);
  }

  engine::World& world() { return *world_; }
  platform::Services& services() { return services_; }
  platform::PrefsStore& prefs() { return *services_.prefs; }
  int offset() const { return static_cast<int>(services_.settings->integer("integrity.offset")); }
  void setBalls(int n) { game::writeBalls(prefs(), n, offset()); }
  void setBestLevel(int n) { game::writeBestLevel(prefs(), n, offset()); }

  // Loads a scene as the start-up does: season at a map.
  void loadSeason(int season, int map) {
    prefs().setInt("Season", season);
    prefs().setInt("LoadLevelNumber", map);
    world_->loadSceneNow(season);
    run(0.6);  // scene start, then the first attempt start
  }
  // Adds a season scene built from level data under `name` and loads it at its first map.
  void loadSeasonData(const std::string& name, game::SeasonData data) {
    int index = world_->scenes().count();
    world_->scenes().add(
        name, [data = std::move(data)](engine::World& world) { scenes::buildSeasonScene(world, data); });
    prefs().setInt("LoadLevelNumber", 0);
    world_->loadSceneNow(index);
    run(0.6);
  }
  void loadScene(const std::string& name) {
    world_->loadSceneNow(world_->scenes().indexOf(name));
    run(0.6);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world_->tick(kFrame);
  }
  void run(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // A tap on the kick area through the input path, as a finger would.
  void tap() {
    glm::vec2 at = world_->subsystem<engine::ui::UiSystem>().tapPoint();
    world_->input().queuePointer({0, engine::PointerEvent::Phase::Down, at});
    frames(1);
    world_->input().queuePointer({0, engine::PointerEvent::Phase::Up, at});
  }

  engine::Object* ballObject() const { return world_->find("Soccer Ball"); }
  game::FootBallHandler& ball() const { return *ballObject()->get<game::FootBallHandler>(); }
  engine::RigidBody& body() const { return *ballObject()->get<engine::RigidBody>(); }
  glm::vec3 ballPosition() const { return ballObject()->transform().position(); }
  // Moves the ball to a point of the current map (map coordinates), keeping it still.
  void placeBall(glm::vec3 local) {
    float z0 = 60.0f * static_cast<float>(ball().MapNumber);
    body().setVelocity(glm::vec3(0.0f));
    body().setPosition(local + glm::vec3(0.0f, 0.0f, z0));
  }

  // A defender block right on the first kick's diagonal (the first kick goes toward -x).
  void blockFirstKick() {
    glm::vec3 start =
        ball().MapStartpos[static_cast<std::size_t>(ball().MapNumber)].get()->transform().position();
    engine::Object& block = world_->create("TestDefence");
    block.setTag("Defence");
    block.transform().setPosition(start + glm::vec3(-1.4f, 0.6f, 1.4f));
    // Deep enough toward the ball that the first kick meets it for sure, not by a hair.
    block.add<engine::Collider>(engine::Collider::box({1.6f, 1.2f, 0.8f}));
  }
  // Kicks into the block; returns once the next attempt has started.
  void crashIntoBlock() {
    blockFirstKick();
    tap();
    run(2.0);  // the crash's reposition after 1.2 s, then the attempt start 0.5 s later
  }
  // Puts a recorder in place of the scene's canvas controller (gone at the end of one frame).
  RecordingCanvas& recordCanvas() {
    engine::Object* canvas = world_->find("UICanvas");
    if (auto* menu = canvas->get<game::MainMenuHandler>()) world_->destroy(*menu);
    frames(1);
    world_->setTimeScale(1.0);  // nor the panels it would have frozen play with
    return canvas->add<RecordingCanvas>();
  }

  // The colour of skin i, read from the ball's own skin templates.
  glm::vec4 skinColour(int i) {
    engine::Object& probe = world_->instantiate(ball().Ball.at(static_cast<std::size_t>(i)), "Probe");
    glm::vec4 colour = probe.get<engine::MeshRenderer>()->materialColour();
    world_->destroy(probe);
    return colour;
  }

  int balls() const { return services_.prefs->getInt("Balls"); }
  int bestLevel() const { return services_.prefs->getInt("BestLevel"); }
  bool tagsMatch() const { return game::tagsMatch(*services_.prefs, offset()); }

 private:
  platform::Services services_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace vandrel::playtest
