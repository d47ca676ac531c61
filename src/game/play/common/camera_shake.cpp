#include "game/play/common/camera_shake.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/scene3d/camera.hpp"

namespace vandrel::game::play {

void CameraShakeEffect::shakeOnce(float duration, float speed, const glm::vec3& amplitude) {
  duration_ = duration;
  left_ = duration;
  speed_ = speed;
  phase_ = 0.0f;
  amplitude_ = amplitude;
  if (amplitude == glm::vec3(0.0f) || duration <= 0.0f) {
    left_ = 0.0f;
    apply(glm::vec3(0.0f));
  }
}

void CameraShakeEffect::apply(const glm::vec3& offset) {
  // The follower moves the camera in between; only our own offset is taken off and put on.
  transform().translate(offset - applied_);
  applied_ = offset;
}

void CameraShakeEffect::onLateUpdate() {
  if (left_ <= 0.0f) return;
  float dt = float(world().time().deltaTime);
  left_ = std::max(0.0f, left_ - dt);
  phase_ += speed_ * dt;
  float fade = duration_ > 0.0f ? left_ / duration_ : 0.0f;
  // Two incommensurate waves per axis read as a rattle rather than a swing.
  glm::vec3 wobble(std::sin(phase_ * 1.0f) * std::cos(phase_ * 0.37f), std::sin(phase_ * 1.31f + 1.0f),
                   std::sin(phase_ * 0.83f + 2.0f));
  apply(left_ > 0.0f ? amplitude_ * wobble * fade : glm::vec3(0.0f));
}

void CameraShakeEffect::onDisable() {
  left_ = 0.0f;
  apply(glm::vec3(0.0f));
}

CameraShakeEffect* Shake::effect() const {
  engine::Camera* camera = engine::Camera::main(world());
  return camera ? camera->object().get<CameraShakeEffect>() : nullptr;
}

void Shake::ReShake() {
  if (CameraShakeEffect* e = effect()) e->shakeOnce(duration, speed, amount);
}

void Shake::EndShake() {
  if (CameraShakeEffect* e = effect()) e->shakeOnce(0.1f, 0.0f, glm::vec3(0.0f));
}

}  // namespace vandrel::game::play
