/*
 * Dresses the season scenes around the ball's run: ground and wall colours, map numbers,
 * spectators, the final cup, the stars and a running timer. The stands and the cup wait for the
 * main camera, measuring how far ahead they lie along z only, and latch flags so that each step
 * happens once. The season number and the timer are kept in Prefs, the rest lives in the scene
 * objects.
 */
#include "game/play/dressing/stadium.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_objects.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game::play {

namespace {
void colourMesh(engine::Object* object, const glm::vec4& colour) {
  if (!object) return;
  if (auto* mesh = object->get<engine::MeshRenderer>()) mesh->setMaterialColour(colour);
}

// How far the camera is behind the point (positive while it has not reached it).
std::optional<float> aheadOfCamera(const engine::World& world, float z) {
  engine::Camera* camera = engine::Camera::main(world);
  // No camera gives no distance, so callers wait for a later check instead of taking it for 0.
  if (!camera) return std::nullopt;
  return z - camera->transform().position().z;
}
}  // namespace

std::string StadiumVisualHandler::labelText(int label, int buildIndex, int maxSeason, bool proMode) {
  if (proMode) return base::persianDigits(std::to_string(label + 1));
  // Ten maps per season, counted on from season 1: build index 1 with label 0 gives 1, and index 3
  // with label 4 gives 25. With maxSeason 5, index 5 and label 9 give 50, which reads "FINAL".
  int level = 10 * buildIndex + label - 9;
  if (level == 10 * maxSeason) return "FINAL";
  return base::persianDigits(std::to_string(level));
}

void StadiumVisualHandler::onStart() {
  Prefs prefs(world());
  int buildIndex = world().activeSceneIndex();
  // The scene's build index is the season number, so the order of scenes in the build matters here
  // and in the labels.
  prefs.set(keys::Season, buildIndex);
  colourMesh(Ground.get(), GroundColor);
  for (engine::Object* wall : world().findAllWithTag("Wall")) colourMesh(wall, WallColor);
  int maxSeason = prefs.get(keys::MaxSeason);
  for (std::size_t i = 0; i < MapNumber.size(); ++i) {
    std::string text = labelText(int(i), buildIndex, maxSeason, proMode);
    MapNumber[i].with([&](engine::WorldText& label) { label.setText(text); });
    if (i < MapNumberShadow.size())
      MapNumberShadow[i].with([&](engine::WorldText& shadow) { shadow.setText(text); });
  }
}

void StadiumSeatManager::onEnable() {
  generate = false;
  done = false;
  // Cancelling the earlier repeat keeps a single check running after the object is enabled again.
  if (checks_ != 0) cancelInvoke(checks_);
  checks_ = invokeRepeating(0.01, kCheckInterval, [this] { check(); });
}

void StadiumSeatManager::check() {
  if (done) return;
  std::optional<float> ahead = aheadOfCamera(world(), transform().position().z);
  if (!ahead) return;
  // The distance shrinks as the camera advances: a stand at z 100 with the camera at z 40 is 60
  // ahead. A camera already past the stand fills it too.
  if (!generate && *ahead <= Distance) {
    fill();
    generate = true;
  }
  // "RecordMap01" keeps its viewers, so done stays false there and the check goes on running.
  if (generate && *ahead <= kGoneBehind && world().activeSceneName() != "RecordMap01") {
    PlatformViewers.with([&](engine::Object& viewers) {
      for (std::size_t i = 0; i < viewers.childCount(); ++i) world().destroy(*viewers.child(i));
    });
    done = true;
  }
}

void StadiumSeatManager::fill() {
  base::Random& random = world().random();
  // Two colours for the whole stand, one drawn from each list.
  glm::vec4 first =
      Color01.empty() ? glm::vec4(1.0f) : Color01[std::size_t(random.range(0, int(Color01.size())))];
  glm::vec4 second =
      Color02.empty() ? glm::vec4(1.0f) : Color02[std::size_t(random.range(0, int(Color02.size())))];
  for (const glm::vec3& seat : SeatPos) {
    // About half the seats stay empty, so 40 seats give roughly 20 viewers.
    if (random.range(0, 2) != 0) continue;
    engine::Object* viewer = spawn(world(), ViewrObject, seat, glm::quat(1, 0, 0, 0), PlatformViewers.get());
    if (!viewer) continue;
    bool useFirst = random.range(0, 2) == 0;
    if (viewer->childCount() > 0) colourMesh(viewer->child(0), useFirst ? first : second);
    // About one viewer in three has its mover switched off.
    if (random.range(0, 3) == 0)
      if (auto* mover = viewer->getInChildren<ObstacleManager>(true)) mover->setEnabled(false);
  }
}

void StadiumFinalHandler::onStart() {
  Cup.with([](engine::Object& cup) { cup.setActive(false); });
}

void StadiumFinalHandler::onUpdate() {
  engine::Object* cup = Cup.get();
  // The latch makes this a single reveal; a cup hidden later is not switched on again.
  if (shown_ || !cup) return;
  std::optional<float> ahead = aheadOfCamera(world(), cup->transform().position().z);
  if (ahead && *ahead <= Distance) {
    cup->setActive(true);
    shown_ = true;
  }
}

void StarsInMapHandler::showStars() {
  for (std::size_t i = 0; i < 3 && i < object().childCount(); ++i) object().child(i)->setActive(true);
}

void StarsInMapHandler::onEnable() {
  showStars();
}

void StarsInMapHandler::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  // Runs on every frame between the reposition and the attempt start, so stars switched off during
  // an attempt are back for the next one.
  if (controller && controller->generateAgent) showStars();
}

std::string TimerForTest::format(float seconds) {
  // Part seconds are dropped and negative times read as 0: 125.9 gives "2:05". Minutes are not
  // split into hours, so 3600 gives "60:00".
  long whole = std::max(0L, static_cast<long>(std::floor(seconds)));
  long rest = whole % 60;
  return std::to_string(whole / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void TimerForTest::onStart() {
  timer = Prefs(world()).get(keys::Timer);
  // The count goes on from the stored value, and saving once a second means a sudden end loses
  // about a second at most.
  invokeRepeating(1.0, 1.0, [this] { Prefs(world()).set(keys::Timer, timer); });
}

void TimerForTest::onUpdate() {
  timer += float(world().time().deltaTime);
  timerText.with([&](engine::ui::TextLabel& label) { label.text = base::persianDigits(format(timer)); });
}

}  // namespace vandrel::game::play
