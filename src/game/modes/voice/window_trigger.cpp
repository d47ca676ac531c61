/*
 * Breaks a window for the first tagged ball. The banner, the particles and the added balls come at
 * once, the mesh vanishes and the balls behind are released; a second later the counter catches up
 * and the window is switched off.
 */
#include "game/modes/voice/window_trigger.hpp"

#include <cstdint>

#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "game/modes/voice/voice_hud.hpp"
#include "game/state/integrity.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void WIndowTrigger::onCreate() {
  for (auto& body : BallsPhysic) body.with([](engine::RigidBody& b) { b.setKinematic(true); });
}

void WIndowTrigger::onTriggerEnter(engine::Object& other) {
  // broken_ as well as the retag: the window pays once even if another ball came in.
  if (broken_ || !other.compareTag("VolumeBall")) return;
  broken_ = true;
  other.setTag("Wall");

  VoiceHud* hud = VoiceHud::on(world());
  if (hud) hud->ShowReward(RewardNumber);
  if (ParticleWindow) {
    glm::vec3 at = transform().position();
    at.z -= 3.0f;
    world().instantiate(ParticleWindow, "ParticleWindow", at);
  }
  auto& services = world().services();
  auto offset = static_cast<std::int32_t>(services.settings->integer("integrity.offset"));
  addBalls(*services.prefs, RewardNumber, offset);

  // Only the mesh goes now; the object stays active until the delayed step below has run.
  if (auto* mesh = object().get<engine::MeshRenderer>()) mesh->setEnabled(false);
  for (auto& body : BallsPhysic) body.with([](engine::RigidBody& b) { b.setKinematic(false); });
  invoke(1.0, [this] {
    // Looked up again rather than kept from above, as the canvas may be gone by then.
    if (VoiceHud* h = VoiceHud::on(world())) {
      h->RefreshBalls();
      h->HideReward();
    }
    object().setActive(false);
  });
}

}  // namespace vandrel::game
