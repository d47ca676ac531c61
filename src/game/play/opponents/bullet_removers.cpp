#include "game/play/opponents/bullet_removers.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game::play {

void DestroyBullet::onEnable() {
  if (scheduled_) return;  // a bullet switched off and on keeps its first end
  scheduled_ = true;
  invoke(timer, [this] { world().destroy(object()); });
}

void BulletDestroyer::onTriggerEnter(engine::Object& other) {
  if (other.compareTag("Defence")) world().destroy(other);
}

void SpecialBallDefenceDestroyer::onTriggerEnter(engine::Object& other) {
  // One remover clears one defender: a second one in the same moment is left alone, so that
  // nothing stays switched off for good.
  if (OtherObj || !other.compareTag("Defence")) return;
  OtherObj = &other;
  other.setActive(false);
  invoke(kClearSeconds, [this] {
    OtherObj.with([](engine::Object& o) { o.setActive(true); });
    world().destroy(object());
  });
}

}  // namespace vandrel::game::play
