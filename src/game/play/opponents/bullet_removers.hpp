#pragma once
// What removes bullets and defenders: a bullet's own life time, walls that stop bullets, and the
// special ball's one-time clearing of a defender.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

// On a bullet: gone `timer` seconds of game time after it is switched on.
class DestroyBullet : public engine::Component {
 public:
  float timer = 3.0f;
  void onEnable() override;

 private:
  bool scheduled_ = false;
};

// A trigger volume that destroys every object tagged "Defence" that enters it.
class BulletDestroyer : public engine::Component {
 public:
  void onTriggerEnter(engine::Object& other) override;
};

// Carried by the special balls' effects: switches the first defender it meets off for 2 seconds,
// then switches it back on and removes itself.
class SpecialBallDefenceDestroyer : public engine::Component {
 public:
  engine::Handle<engine::Object> OtherObj;
  static constexpr double kClearSeconds = 2.0;
  void onTriggerEnter(engine::Object& other) override;
};

}  // namespace vandrel::game::play
