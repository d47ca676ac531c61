#pragma once
// A shooter: while the ball stays in its zone (its trigger volume) it fires a bullet every
// `ShootTime` seconds of presence; the count keeps its value while the ball is outside.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

class PoliceShooting : public engine::Component {
 public:
  engine::Handle<engine::Object> Ball;
  engine::Handle<engine::Object> StartPos;  // the muzzle
  std::string Bullet;                       // templates
  std::string AudioEffect;
  engine::Handle<engine::Object> Pivot;  // turns toward the ball
  float Timer = 0.0f;
  float ShootTime = 2.0f;

  void onStart() override;
  void onUpdate() override;
  void onTriggerStay(engine::Object& other) override;

 private:
  void fire();
};

}  // namespace vandrel::game::play
