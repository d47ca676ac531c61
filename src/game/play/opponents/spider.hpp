#pragma once
// The spider defender's model: walks on request, and once it has fallen to the ground it turns
// solid and stays where it landed.

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

class Spider : public engine::Component {
 public:
  engine::Handle<engine::Animator> anim;  // its own animator when left unset
  bool walk = false;
  bool idle = false;
  bool falling = false;  // setting: the spider drops in and lands
  engine::Handle<engine::Object> colliderObj;

  void onStart() override;
  void onUpdate() override;

 private:
  bool landed_ = false;
};

}  // namespace vandrel::game::play
