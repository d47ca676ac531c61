/*
 * Moves a camera after the player on the fixed step, or orbits it round the player per frame while
 * a key flag is held. The follower records its starting offset once and then runs at most one of
 * its two follow styles, position following taking precedence. Position following shares the
 * camera's place with the shake effect, so it works from the unshaken position and puts the shake
 * back at the end.
 */
#include "game/play/dressing/camera_handler.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.hpp"
#include "game/play/common/camera_shake.hpp"

namespace vandrel::game::play {

void CameraHandler::onStart() {
  if (!Player) Player = world().findWithTag("Player");
  // Player minus camera: a player at z 0 and a camera at z -10 give 10, and subtracting it later
  // restores the gap. This replaces any preset Offset when a player exists.
  Player.with([&](engine::Object& p) { Offset = p.transform().position() - transform().position(); });
}

void CameraHandler::onFixedUpdate() {
  engine::Object* player = Player.get();
  float dt = float(world().time().fixedDeltaTime);
  if (FollowPosition && player)
    followPosition(*player);
  else if (FollowAndLook && player)
    followAndLook(*player, dt);
  // Runs after the follow step, so a JustLook target decides the final rotation.
  JustLook.with([&](engine::Object& target) { transform().lookAt(target.transform().position()); });
}

void CameraHandler::followPosition(const engine::Object& player) {
  // A running shake's offset is the effect's own: follow from the camera's place without it.
  auto* shake = object().get<CameraShakeEffect>();
  glm::vec3 shaken = shake ? shake->offset() : glm::vec3(0.0f);
  glm::vec3 camera = transform().position() - shaken;
  glm::vec3 target = player.transform().position() - Offset;
  // LerpSpeed is a fraction per fixed step, not per second: at 0.1 a gap of 10 closes by 1, then
  // by 0.9.
  glm::vec3 c = Lerp ? camera + (target - camera) * std::clamp(LerpSpeed, 0.0f, 1.0f) : target;
  // Axes the mode does not name keep the camera's own value.
  glm::vec3 p = camera;
  float x = c.x * Xoffset;
  switch (FollowMode) {
    case EnumAxis::XAxisPosition:
      p.x = x;
      break;
    case EnumAxis::YAxisPosition:
      p.y = c.y;
      break;
    case EnumAxis::ZAxisPosition:
      p.z = c.z;
      break;
    case EnumAxis::XYPosition:
      p = {x, c.y, p.z};
      break;
    case EnumAxis::XZPosition:
      p = {x, p.y, c.z};
      break;
    case EnumAxis::XYZPosition:
      p = {x, c.y, c.z};
      break;
  }
  transform().setPosition(p + shaken);
}

void CameraHandler::followAndLook(const engine::Object& player, float dt) {
  const engine::Transform& pt = player.transform();
  glm::vec3 toPlayer = pt.position() - transform().position();
  if (glm::dot(toPlayer, toPlayer) > 1e-12f) {
    glm::vec3 up = _2d ? glm::vec3(0, 0, -1) : glm::vec3(0, -1, 0);
    glm::vec3 dir = glm::normalize(toPlayer);
    // An up vector parallel to the view direction gives no sideways axis, so x stands in.
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(1, 0, 0);
    glm::quat look = glm::quatLookAtLH(dir, up);  // our forward is +z
    transform().setRotation(glm::slerp(transform().rotation(), look, std::clamp(LookSpeed * dt, 0.0f, 1.0f)));
  }
  // The offset is measured along the player's own axes, so the camera swings round as the player
  // turns.
  glm::vec3 goal = pt.position() - Offset.z * pt.forward() - Offset.x * pt.right() - Offset.y * pt.up();
  glm::vec3 camera = transform().position();
  transform().setPosition(camera + (goal - camera) * std::clamp(FollowSpeed * dt, 0.0f, 1.0f));
}

void CameraHandlerHandler::look() {
  JustLook.with([&](engine::Object& target) { transform().lookAt(target.transform().position()); });
}

void CameraHandlerHandler::onUpdate() {
  look();
  engine::Object* player = Player.get();
  if (orbitKeyHeld && player) {
    float dt = float(world().time().deltaTime);
    glm::vec3 centre = player->transform().position();
    glm::quat orbit = glm::angleAxis(glm::radians(rotationSpeed * dt), glm::vec3(0, 0, 1));
    glm::vec3 fromCentre = orbit * (transform().position() - centre);
    transform().setPosition(centre + fromCentre);
    float distance = glm::length(fromCentre);
    if (distance > 1e-6f) {
      glm::vec3 goal = centre + fromCentre / distance * radius;
      glm::vec3 toGoal = goal - transform().position();
      float reach = radiusSpeed * dt;
      float gap = glm::length(toGoal);
      // The last step covers just the remaining gap, so the camera cannot overshoot the radius,
      // and a zero gap is never divided by.
      transform().translate(gap <= reach ? toGoal : toGoal / gap * reach);
    }
  }
  // The orbit has moved the camera since the first look, so it is aimed again.
  look();
}

}  // namespace vandrel::game::play
