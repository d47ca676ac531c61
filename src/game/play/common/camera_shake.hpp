#pragma once
// Camera shake. `CameraShakeEffect` sits on the main camera and shakes it once at a time for a
// duration, at a speed, with an amplitude; `Shake` (on the object named "Shaker") holds the
// values the falling rocks shake with.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace vandrel::game::play {

class CameraShakeEffect : public engine::Component {
 public:
  // A new shake replaces the running one; a zero amplitude stops it.
  void shakeOnce(float duration, float speed, const glm::vec3& amplitude);
  bool shaking() const { return left_ > 0.0f; }
  const glm::vec3& offset() const { return applied_; }

  void onLateUpdate() override;
  void onDisable() override;

 private:
  void apply(const glm::vec3& offset);

  float duration_ = 0.0f;
  float left_ = 0.0f;
  float speed_ = 0.0f;
  float phase_ = 0.0f;
  glm::vec3 amplitude_{0.0f};
  glm::vec3 applied_{0.0f};  // taken off again before the next offset goes on
};

class Shake : public engine::Component {
 public:
  float duration = 0.5f;
  float speed = 20.0f;
  glm::vec3 amount{0.3f, 0.3f, 0.0f};

  void ReShake();
  void EndShake();

 private:
  CameraShakeEffect* effect() const;
};

}  // namespace vandrel::game::play
