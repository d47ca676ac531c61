/*
 * Moves the ball and the obstacles of a map, some by trigger contact, some a step per frame, some
 * by timers that spawn new objects. Steps are scaled by the frame time, so speeds are per second.
 * A Tumbleweed spawner hands its speed to the TumbleweedMovement it creates, which then rolls on
 * its own until it meets its destroyer.
 */
#include "game/play/level/motion.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

void GravitySystem::onTriggerStay(engine::Object& other) {
  if (!isBall(other)) return;
  auto* body = other.get<engine::RigidBody>();
  glm::vec3 away = other.transform().position() - transform().position();
  // At the very centre there is no direction to push in, and normalizing a zero vector would give
  // NaN.
  if (!body || glm::dot(away, away) < 1e-12f) return;
  body->addForce(Gforce * glm::normalize(away));
}

void LoopMovement::onUpdate() {
  engine::Object* centre = centerObject.get();
  if (!centre) return;
  glm::vec3 fromCentre = transform().position() - centre->transform().position();
  float distance = glm::length(fromCentre);
  // The two flags remember the direction between the limits: with limits 1 and 5 it turns inward
  // at 5 and keeps going until 1. Started between them with both flags false, it stands still.
  if (distance >= maxDistance) {
    close = true;
    open = false;
  }
  if (distance <= minDistance) {
    open = true;
    close = false;
  }
  if (distance < 1e-6f || (!open && !close)) return;
  glm::vec3 step = fromCentre / distance * speed * float(world().time().deltaTime);
  transform().translate(open ? step : -step);
}

void TransformManager::onTriggerEnter(engine::Object& other) {
  if (!isBall(other) || Destination.empty()) return;
  const glm::vec3& to = Destination[std::size_t(world().random().range(0, int(Destination.size())))];
  if (auto* body = other.get<engine::RigidBody>())
    body->setPosition(to);
  else
    other.transform().setPosition(to);
}

void BallPathGenerator::onStart() {
  if (timer <= 0.0f) return;  // a zero period would spawn every frame
  invokeRepeating(timer, timer, [this] { spawn(world(), Obstacle, transform().position()); });
}

void TumbleweedMovement::onUpdate() {
  float dt = float(world().time().deltaTime);
  transform().translate(glm::vec3(right ? -1.0f : 1.0f, 0.0f, 0.0f) * speed * dt);
  transform().rotate({0.0f, 0.0f, rotateSpeed * dt});
}

void TumbleweedMovement::onTriggerEnter(engine::Object& other) {
  reached(other);
}
void TumbleweedMovement::onCollisionEnter(const engine::Collision& collision) {
  reached(collision.other);
}

void TumbleweedMovement::reached(const engine::Object& other) {
  // Triggers and collisions both lead here, so the destroyer works as either.
  if (other.name() == "TumbDestroyer") world().destroy(object());
}

void Tumbleweed::onStart() {
  auto send = [this] {
    engine::Object* t =
        spawn(world(), tumbleweed, transform().position(), transform().rotation(), object().parent());
    if (!t) return;
    if (auto* movement = t->getInChildren<TumbleweedMovement>(true)) movement->speed = speed;
  };
  // A zero or negative spawnTime sends one tumbleweed only.
  if (spawnTime > 0.0f)
    invokeRepeating(firstSpawnDelay, spawnTime, send);
  else
    invoke(firstSpawnDelay, send);
}

}  // namespace vandrel::game::play
