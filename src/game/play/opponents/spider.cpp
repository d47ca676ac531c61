/*
 * Turns flags set from outside, such as AiHandler's `walk` and `idle`, into animator state, and
 * settles a falling spider once its parent object reaches height 0.
 */
#include "game/play/opponents/spider.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace vandrel::game::play {

void Spider::onStart() {
  if (!anim) anim = object().get<engine::Animator>();
}

void Spider::onUpdate() {
  if (walk) {
    anim.with([](engine::Animator& a) { a.setBool("isWalking", true); });
    walk = false;
  }
  // Handled after `walk`, so idle wins when both are requested in one frame.
  if (idle) {
    anim.with([](engine::Animator& a) { a.setBool("isWalking", false); });
    idle = false;
  }
  engine::Object* parent = object().parent();
  if (falling && !landed_ && parent && parent->transform().position().y <= 0.0f) {
    landed_ = true;  // switching once is enough; the shapes stay as set
    colliderObj.with([](engine::Object& o) {
      for (auto* c : o.getAll<engine::Collider>()) c->setTrigger(false);
    });
    // The body sits on the parent; making it kinematic keeps forces from moving the landed spider.
    if (auto* body = parent->get<engine::RigidBody>()) {
      body->setUseGravity(false);
      body->setKinematic(true);
    }
  }
}

}  // namespace vandrel::game::play
