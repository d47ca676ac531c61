/*
 * Switches the main camera between its menu look and its play look. ensureOnCamera adds the
 * effects disabled, on and off then toggle them, and both do nothing to a camera that is missing.
 */
#include "game/menus/menu_effects.hpp"

#include "engine/anim/animator.hpp"
#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/camera_effects.hpp"

namespace vandrel::game::menu_effects {

void ensureOnCamera(engine::World& world) {
  engine::Object* camera = world.findWithTag(engine::Camera::kMainTag);
  // The blur stands for the whole set: a camera that has one is taken as equipped, so repeated
  // calls add nothing twice.
  if (!camera || camera->get<engine::BlurEffect>()) return;
  camera->add<engine::BlurEffect>().setEnabled(false);
  camera->add<engine::ColourCorrectionEffect>().setEnabled(false);
  auto& animator = camera->add<engine::Animator>(engine::menuCameraEffectsController());
  animator.setClock(engine::AnimatorClock::RealTime);  // the menu holds game time still
  animator.setEnabled(false);
}

void on(engine::World& world, engine::Object* menuPanel) {
  if (menuPanel)
    if (engine::Object* first = menuPanel->child(0))
      if (auto* opening = first->get<engine::Animator>()) opening->play("MainMenuBack", -1, 0.0f);
  engine::Object* camera = world.findWithTag(engine::Camera::kMainTag);
  if (!camera) return;
  if (auto* blur = camera->get<engine::BlurEffect>()) blur->setEnabled(true);
  if (auto* animator = camera->get<engine::Animator>()) animator->setEnabled(true);
}

void off(engine::World& world) {
  engine::Object* camera = world.findWithTag(engine::Camera::kMainTag);
  if (!camera) return;
  auto* animator = camera->get<engine::Animator>();
  // The animator stops before the values are reset, so it cannot write over them.
  if (animator) animator->setEnabled(false);
  auto* blur = camera->get<engine::BlurEffect>();
  if (blur) blur->setBlurSize(0.0f);
  if (auto* colour = camera->get<engine::ColourCorrectionEffect>()) {
    colour->setSaturation(1.0f);
    colour->setEnabled(false);
  }
  if (blur) blur->setEnabled(false);
  // Rewinds the animation to its start, so the next opening does not resume partway through.
  if (animator) animator->play("CameraImageEffects", -1, 0.0f);
}

}  // namespace vandrel::game::menu_effects
