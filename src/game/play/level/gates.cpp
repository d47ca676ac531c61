/*
 * Opens a gate when the ball enters its button and shuts it when the ball controller raises
 * generateAgent; the opacity of the helper marks is set once, from the stored season. The two
 * halves of the button share opened_, so a gate that was not opened is left alone.
 */
#include "game/play/level/gates.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "game/play/play_objects.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game::play {

namespace {
engine::Animator* gateAnimator(engine::Object* gate) {
  return gate ? gate->getInChildren<engine::Animator>(true) : nullptr;
}
}  // namespace

void GateButtonManager::onTriggerEnter(engine::Object& other) {
  if (!isBall(other)) return;
  spawn(world(), SoundEffect, transform().position());
  if (engine::Animator* a = gateAnimator(Gate.get())) {
    a->setEnabled(true);
    a->restartFromDefault();
  }
  opened_ = true;
}

void GateButtonManager::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  if (!opened_ || !controller || !controller->generateAgent) return;
  opened_ = false;
  engine::Animator* a = gateAnimator(Gate.get());
  if (!a) return;
  // Back to the first pose, then frozen there until the ball presses the button again.
  a->setEnabled(true);
  a->restartFromDefault();
  // The delayed step holds a handle, since the gate may be destroyed before it runs.
  engine::Handle<engine::Animator> held = a;
  invoke(kShutDelay, [held] {
    held.with([](engine::Animator& an) {
      an.restartFromDefault();  // exactly the first pose, not 0.05 s into the opening
      an.setEnabled(false);
    });
  });
}

void GateHelperHandler::onStart() {
  int season = Prefs(world()).get(keys::Season);
  // Season 1 gives 1, season 3 gives 0.6 and season 6 gives 0; the clamp stops later seasons going
  // negative.
  float opacity = std::clamp(1.0f - 0.2f * float(season - 1), 0.0f, 1.0f);
  for (auto& h : helpers) h.with([&](engine::ui::Image& image) { image.colour = {1, 1, 1, opacity}; });
}

}  // namespace vandrel::game::play
