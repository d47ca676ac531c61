/*
 * Independent components that answer engine events by removing or switching off objects, dropping
 * contacts, re-parenting, or starting sounds and a caption.
 */
#include "game/play/level/housekeeping.hpp"

#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace vandrel::game::play {

void DestroyerTimer::onEnable() {
  if (pending_ != 0) cancelInvoke(pending_);  // switched on again: the count starts over
  pending_ = invokeRealtime(timer, [this] {
    // Cleared before the action, so that switching the object on again later does not cancel a
    // timer that has already run.
    pending_ = 0;
    if (_action == Action::destroy)
      world().destroy(object());
    else
      object().setActive(false);
  });
}

void RemoveObject::onStart() {
  invoke(1.0, [this] { world().destroy(object()); });
}

void IgnoreObject::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.other.compareTag("Untagged")) return;
  auto& physics = world().subsystem<engine::PhysicsWorld>();
  // Contacts are ignored per pair of colliders, and either object may carry several, so all pairs
  // are gone through.
  for (auto* mine : object().getAll<engine::Collider>())
    for (auto* theirs : collision.other.getAll<engine::Collider>()) physics.ignoreCollision(*mine, *theirs);
}

void GetChild::onStart() {
  Parent.with([&](engine::Object& p) { object().setParent(&p); });
}

void HitSoundManager::onTriggerEnter(engine::Object& other) {
  if (!other.compareTag("Press")) return;
  if (auto* sound = object().get<engine::SoundSource>()) sound->restart();
}

void RandomSoundPlay::onCreate() {
  for (auto& s : Sounds) s.with([](engine::Object& o) { o.setActive(false); });
}

void RandomSoundPlay::onStart() {
  // The draw below is used directly as an index, so an empty list must stop here.
  if (Sounds.empty()) return;
  Sounds[std::size_t(world().random().range(0, int(Sounds.size())))].with(
      [](engine::Object& o) { o.setActive(true); });
}

void perfectHandler::onTriggerEnter(engine::Object& other) {
  if (!other.compareTag("Goal")) return;
  Perfect.with([](engine::Object& caption) {
    // Switching on a caption that is already on would change nothing, so it goes off first.
    caption.setActive(false);
    caption.setActive(true);
  });
}

}  // namespace vandrel::game::play
