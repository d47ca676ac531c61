/*
 * Raises a block when its trigger is reached and lowers it after the attempt, as a set of flags
 * that onUpdate steps through each frame. Either onTriggerEnter sets `rise` and `activated`
 * itself, or a ColliderBridgeMain sets `triggered` and onUpdate turns that into the same two
 * flags. The end of the attempt clears `rise`, a delayed call sets `repos`, and the block sinks to
 * `originalY`, where the flags are cleared for the next trigger. The bridges read `goalKick` from
 * here to rearm themselves.
 */
#include "game/play/obstacles/rising_obstacle.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

void RisingObstaclesMain::onCreate() {
  if (!multipleObstacles) {
    if (nonMesh) return;
    setMeshVisible(&object(), false);
    if (!nonPrefab) {
      obstacle = spawn(world(), obstacleTemplate, transform().position() + glm::vec3(0, obstaclePos, 0),
                       transform().rotation(), &object());
    }
    return;
  }
  if (nonMesh) return;
  setMeshVisible(&object(), false);
  // Every child but the last that has no shape of its own is only a marker.
  for (std::size_t i = 0; i + 1 < object().childCount(); ++i) {
    engine::Object* c = object().child(i);
    if (!c->get<engine::Collider>()) setMeshVisible(c, false);
  }
}

void RisingObstaclesMain::onStart() {
  ball = world().find(kBallObjectName);
  // This is the lowered height, read after onCreate has placed a spawned block. With the trigger
  // at height 0 and the default `obstaclePos` of -1 it is -1, and the default `yLimit` of 2 brings
  // the block up to 1.
  if (engine::Object* block = obstacle.get()) originalY = block->transform().position().y;
}

void RisingObstaclesMain::setMoverActive(bool active) {
  if (!endOnTriggerEnter) return;
  if (auto* mover = object().get<ObstacleManager>()) mover->ActiveMove = active;
}

void RisingObstaclesMain::setChild0Shown(bool shown) {
  if (object().childCount() > 0) object().child(0)->setActive(shown);
}

void RisingObstaclesMain::moveBlockTo(float y) {
  obstacle.with([&](engine::Object& block) {
    glm::vec3 p = block.transform().position();
    p.y = y;
    block.transform().setPosition(p);
  });
}

void RisingObstaclesMain::onTriggerEnter(engine::Object& other) {
  if (activated || multipleObstacles) return;
  if (nonMesh) {
    if (!other.compareTag("Wall")) return;
    setMoverActive(false);
    setChild0Shown(false);
  } else {
    if (!isBall(other)) return;
    setMoverActive(false);
  }
  rise = true;
  activated = true;
}

void RisingObstaclesMain::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  engine::Object* block = obstacle.get();
  float dt = float(world().time().deltaTime);
  float y = block ? block->transform().position().y : originalY;
  if (rise && !hasRisen) {
    y += speed * dt;
    moveBlockTo(y);
  }
  if (!hasRisen && !repos && y >= originalY + yLimit) {
    moveBlockTo(originalY + yLimit);
    hasRisen = true;
  }
  // Clearing `rise` schedules the return only once and holds a block caught halfway where it is
  // until `repos` lowers it. `goalKick` still has the previous frame's RePosCalled here, so that
  // ending acts a frame later than LoseDone.
  if (rise && ((controller && controller->LoseDone) || goalKick)) {
    rise = false;
    invoke(reposDelay, [this] { repos = true; });
  }
  goalKick = controller && controller->RePosCalled;
  if (repos && activated) {
    // A block that no longer exists counts as already down, so the flags are still reset.
    y = block ? block->transform().position().y - speed * dt : originalY;
    if (y <= originalY) {
      moveBlockTo(originalY);
      if (nonMesh) setChild0Shown(true);
      setMoverActive(true);
      hasRisen = repos = goalKick = activated = false;
    } else {
      moveBlockTo(y);
    }
  }
  if ((multipleObstacles || nonMesh) && triggered && !activated) {
    if (multipleObstacles) setMoverActive(false);
    rise = true;
    activated = true;
  }
}

RisingObstaclesMain* ColliderBridgeMain::rising() const {
  engine::Object* p = parent.get();
  return p ? p->get<RisingObstaclesMain>() : nullptr;
}

void ColliderBridgeMain::onStart() {
  ball = world().find(kBallObjectName);
  if (!parent) {
    for (engine::Object* p = object().parent(); p; p = p->parent())
      if (p->get<RisingObstaclesMain>()) {
        parent = p;
        break;
      }
  }
}

void ColliderBridgeMain::onTriggerEnter(engine::Object& other) {
  bool mine = nonMeshObstacles ? other.compareTag("Wall") : isBall(other);
  if (!mine || triggered) return;
  if (RisingObstaclesMain* r = rising()) r->triggered = true;
  triggered = true;
  activated = true;
}

void ColliderBridgeMain::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  RisingObstaclesMain* r = rising();
  bool lost = controller && controller->LoseDone;
  // The parent's `triggered` must be cleared too: left set, it would raise the block again as soon
  // as it had sunk and `activated` was cleared.
  if (lost || (r && r->goalKick && activated)) {
    if (r) r->triggered = false;
    triggered = false;
    activated = false;
  }
}

}  // namespace vandrel::game::play
