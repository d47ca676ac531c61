/*
 * Brings the record course's sections to life, mostly by drawing something at random once at the
 * start: a colour, two speeds or a piece to place. The defender spawner instead follows the ball's
 * attempts: it replaces its defender while generateAgent is up, and its trigger callbacks set
 * inside_, which lets onFixedUpdate run the defender at the ball. The billboard reads the leaders'
 * names from the store in each update.
 */
#include "game/record/record_dressing.hpp"

#include <glm/gtc/constants.hpp>

#include "engine/core/world.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/play/ball_controller.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/play_objects.hpp"
#include "game/record/record_scene_keys.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

namespace {
// A half turn about the vertical axis, so a defender starts out facing toward negative z.
const glm::quat kFacingBack = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
}  // namespace

// ---- chasing defender

void RecAiHandler::onStart() {
  Ball = world().find(kBallObjectName);
  spawnAgent();
  invoke(0.1, [this] { setAnimation(false); });
}

void RecAiHandler::spawnAgent() {
  // The old defender goes first, so a spawner has one at a time.
  CurrentAiAgent.with([&](engine::Object& old) { world().destroy(old); });
  CurrentAiAgent = play::spawn(world(), AiAgent, transform().position(), kFacingBack, &object());
}

void RecAiHandler::setAnimation(bool on) {
  engine::Object* agent = CurrentAiAgent.get();
  // The animator sits on the defender's first child, not on its root.
  if (agent && agent->childCount() > 0) play::setAnimatorEnabled(agent->child(0), on);
}

void RecAiHandler::onUpdate() {
  BallController* ball = ballLink_.controller(world());
  if (!ball) return;
  // The flag is up from the ball's RePosition to Ready, and each update in between makes a new
  // defender. The last of them stands at the spawner when the attempt opens.
  if (ball->generateAgent) {
    generated = 2;
    spawnAgent();
    setAnimation(false);
  } else if (generated != 1) {
    generated = 1;
  }
  if (ball->goalCaptionShowing()) setAnimation(false);
}

void RecAiHandler::onTriggerEnter(engine::Object& other) {
  if (!play::isBall(other)) return;
  inside_ = true;
  setAnimation(true);
}

void RecAiHandler::onTriggerExit(engine::Object& other) {
  if (!play::isBall(other)) return;
  inside_ = false;
  setAnimation(false);
}

void RecAiHandler::onFixedUpdate() {
  engine::Object* ball = Ball.get();
  engine::Object* agent = CurrentAiAgent.get();
  if (!inside_ || !ball || !agent) return;
  BallController* controller = ballLink_.controller(world());
  // The chase stops while the goal caption shows, even with the ball still inside the volume.
  if (controller && controller->goalCaptionShowing()) return;
  engine::Transform& t = agent->transform();
  glm::vec3 target = ball->transform().position();
  // Aims at the ball's place but at the defender's own height, so it turns without tilting and
  // does not climb after a high ball.
  t.lookAt({target.x, t.position().y, target.z});
  // The step scales with the fixed time step: at Speed 2 and a step of 0.02 seconds it is 0.04
  // units.
  t.translate(t.forward() * Speed * static_cast<float>(world().time().fixedDeltaTime));
}

// ---- a colour, speeds and a piece per section

void RecRandomColors::onStart() {
  if (RanColor.empty()) return;
  // Drawn once, outside the loop, so that the listed objects match. Four colours give an index
  // from 0 to 3.
  const glm::vec4 colour =
      RanColor[static_cast<std::size_t>(world().random().range(0, int(RanColor.size())))];
  for (auto& o : Objects)
    o.with([&](engine::Object& target) {
      if (auto* mesh = target.get<engine::MeshRenderer>()) mesh->setMaterialColour(colour);
    });
}

void RecRandomTransform::onStart() {
  base::Random& random = world().random();
  const float move = random.range(minMoveSpeed, maxMoveSpeed);
  const float turn = random.range(minRotateSpeed, maxRotateSpeed);
  auto write = [](std::vector<engine::Handle<engine::Object>>& list, auto&& set) {
    for (auto& o : list)
      o.with([&](engine::Object& target) {
        if (auto* mover = target.get<play::ObstacleManager>()) {
          // The speed is written while the mover is off, and switching it on again follows the
          // write. A mover that was off before ends up on.
          mover->setEnabled(false);
          set(*mover);
          mover->setEnabled(true);
        }
      });
  };
  write(Moving, [&](play::ObstacleManager& m) { m.MoveSpeed = move; });
  write(Rotating, [&](play::ObstacleManager& m) { m.RotateSpeed = turn; });
}

void RandomLevelGen::onStart() {
  if (map.empty()) return;
  const std::string& pick = map[static_cast<std::size_t>(world().random().range(0, int(map.size())))];
  play::spawn(world(), pick, transform().position(), glm::quat(1, 0, 0, 0), &object());
}

// ---- billboard

void recbillbord::onUpdate() {
  Prefs prefs(world());
  const bool tournament = record::isTournament(world());
  // Both competitions keep their own three names; the order here must match the boards below.
  const Key<std::string>* names[3] = {tournament ? &keys::RecOneRank : &keys::CupRecOneRank,
                                      tournament ? &keys::RecTwoRank : &keys::CupRecTwoRank,
                                      tournament ? &keys::RecThreeRank : &keys::CupRecThreeRank};
  engine::Handle<engine::WorldText>* boards[3] = {&rank1, &rank2, &rank3};
  for (int i = 0; i < 3; ++i)
    if (engine::WorldText* text = boards[i]->get()) {
      std::string name = prefs.get(*names[i]);
      // Polled every frame, so the text is set only when the name differs.
      if (text->text() != name) text->setText(std::move(name));
    }
}

}  // namespace vandrel::game
