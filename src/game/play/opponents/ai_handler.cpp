#include "game/play/opponents/ai_handler.hpp"

#include <glm/gtc/constants.hpp>

#include "engine/core/world.hpp"
#include "game/play/opponents/spider.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

namespace {
// Facing back down the field, toward the ball.
const glm::quat kFacingBack = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
}  // namespace

void AiHandler::onStart() {
  Ball = world().find(kBallObjectName);
  createAgent();
  stay = false;
  invoke(0.1, [this] {
    if (!spider) setAgentAnimator(false);  // stands still until the ball comes near
  });
}

void AiHandler::createAgent() {
  CurrentAiAgent.with([&](engine::Object& old) { world().destroy(old); });
  CurrentAiAgent = spawn(world(), AiAgent, transform().position(), kFacingBack, &object());
  generated = 1;
}

bool AiHandler::freshAndUntouched() const {
  const engine::Object* agent = CurrentAiAgent.get();
  if (!freshThisWait_ || !agent || !agent->activeSelf() || agent->destroyQueued()) return false;
  const engine::Transform& t = agent->transform();
  return t.position() == transform().position() && t.rotation() == kFacingBack && !stay;
}

// The animator is expected on the agent's first child; without an agent or a child the call does
// nothing.
void AiHandler::setAgentAnimator(bool enabled) {
  engine::Object* agent = CurrentAiAgent.get();
  if (agent && agent->childCount() > 0) play::setAnimatorEnabled(agent->child(0), enabled);
}

void AiHandler::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  if (!controller) return;
  // Every attempt starts with a fresh defender at the spawner. The one made earlier in the same
  // wait is kept while it still stands there untouched: copying it again every frame gives the
  // same defender, and in a map of several chasers that churn cost more than the rest of a frame.
  if (controller->generateAgent) {
    if (!freshAndUntouched()) {
      createAgent();
      freshThisWait_ = true;
    }
    // A fresh defender stands still, as the first one does, until the ball comes near.
    if (!spider && !stay) setAgentAnimator(false);
  } else {
    freshThisWait_ = false;
  }
  if (controller->goalCaptionShowing()) {
    if (!spider) setAgentAnimator(false);
    stay = false;
  }
}

void AiHandler::onTriggerEnter(engine::Object& other) {
  if (!isBall(other)) return;
  stay = true;
  if (!spider) {
    setAgentAnimator(true);
  } else if (!spiderActivated) {
    if (Spider* s = CurrentAiAgent ? CurrentAiAgent.get()->getInChildren<Spider>() : nullptr) s->walk = true;
    spiderActivated = true;
  }
}

void AiHandler::onTriggerExit(engine::Object& other) {
  if (!isBall(other)) return;
  stay = false;
  if (!spider) setAgentAnimator(false);
  if (spiderActivated) {
    if (Spider* s = CurrentAiAgent ? CurrentAiAgent.get()->getInChildren<Spider>() : nullptr) s->idle = true;
    spiderActivated = false;
  }
}

void AiHandler::onFixedUpdate() {
  engine::Object* ball = Ball.get();
  engine::Object* agent = CurrentAiAgent.get();
  if (!stay || !ball || !agent) return;
  BallController* controller = ballLink_.controller(world());
  if (controller && controller->goalCaptionShowing()) return;
  engine::Transform& t = agent->transform();
  glm::vec3 ballPos = ball->transform().position();
  // The target takes the defender's own height, so it turns without tilting toward a ball in the
  // air. The turn comes first because the step follows the new forward direction: at the default
  // speed of 3 and a 0.02 s step, that is 0.06 units.
  t.lookAt({ballPos.x, t.position().y, ballPos.z});
  t.translate(t.forward() * Speed * float(world().time().fixedDeltaTime));
}

}  // namespace vandrel::game::play
