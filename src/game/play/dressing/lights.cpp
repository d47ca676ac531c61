/*
 * Switches scene lights according to the ball. The spot light cycles through CheckLevel: true
 * means it waits for a ready attempt, false means the map's light has been scheduled, and only a
 * goal turns it off and arms it again. The other lights simply compare z positions each frame.
 */
#include "game/play/dressing/lights.hpp"

#include "engine/core/world.hpp"
#include "engine/scene3d/light.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

void SpotLightManager::onStart() {
  auto* light = object().get<engine::Light>();
  if (light && !mapLight.empty()) light->setColour(glm::vec3(mapLight[0].Color));
  spotlightParent.with([&](engine::Object& p) { object().setParent(&p); });
  ball = world().find(kBallObjectName);
  CheckLevel = true;
}

void SpotLightManager::onUpdate() {
  BallController* controller = controllerOn(ball.get());
  if (!controller) return;
  if (controller->isReady && CheckLevel) {
    CheckLevel = false;
    // The map number is read when the delay ends, not when it is scheduled.
    invoke(kApplyDelay, [this] { applyMapLight(); });
  }
  if (controller->GoalDone && !CheckLevel) {
    if (auto* light = object().get<engine::Light>()) light->setIntensity(0.0f);
    CheckLevel = true;
  }
}

void SpotLightManager::applyMapLight() {
  BallController* controller = controllerOn(ball.get());
  auto* light = object().get<engine::Light>();
  if (!controller || !light) return;
  for (const levelLight& entry : mapLight) {
    // The loop does not stop at a match, so the last of several entries for one map wins; with
    // none, the light stays unchanged.
    if (entry.mapNumber != controller->MapNumber) continue;
    light->setColour(glm::vec3(entry.Color));
    light->setIntensity(entry.intensity);
  }
}

void LevelLightHandler::onStart() {
  if (!playerBall) playerBall = world().find(kBallObjectName);
  if (auto* light = object().get<engine::Light>()) light->setEnabled(false);
  LightOn = false;
}

void LevelLightHandler::onUpdate() {
  engine::Object* b = playerBall.get();
  auto* light = object().get<engine::Light>();
  if (!b || !light) return;
  bool near = transform().position().z - b->transform().position().z <= kReach;
  // Touches the light only on a change, which relies on onStart leaving LightOn and the light both
  // off.
  if (near != LightOn) {
    LightOn = near;
    light->setEnabled(near);
  }
}

}  // namespace vandrel::game::play
