/*
 * Null-tolerant helpers for copying templates, recognising the ball and switching parts of an
 * object on or off. The switches look up the engine component on the object they are given and do
 * nothing when the object or the component is absent, so a caller can pass in the result of a
 * failed lookup. No state is kept between calls.
 */
#include "game/play/play_objects.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"

namespace vandrel::game::play {

engine::Object* spawn(engine::World& world, std::string_view templateName, const glm::vec3& position,
                      const glm::quat& rotation, engine::Object* parent) {
  if (templateName.empty()) return nullptr;
  return world.instantiate(templateName, position, rotation, parent);
}

bool isBall(const engine::Object& object) {
  return object.name() == kBallObjectName;
}

BallController* controllerOn(const engine::Object* object) {
  if (!object) return nullptr;
  // A controller can be a second base beside Component, as in RecFootballHandler, so dynamic_cast
  // crosses over from the component; the first match wins.
  for (auto& c : object->components())
    if (auto* controller = dynamic_cast<BallController*>(c.get())) return controller;
  return nullptr;
}

void setAnimatorEnabled(engine::Object* object, bool enabled) {
  if (!object) return;
  if (auto* animator = object->get<engine::Animator>()) animator->setEnabled(enabled);
}

void setCollidersEnabled(engine::Object* object, bool enabled) {
  if (!object) return;
  for (auto* collider : object->getAll<engine::Collider>()) collider->setEnabled(enabled);
}

void setCollidersEnabledInTree(engine::Object* object, bool enabled) {
  if (!object) return;
  setCollidersEnabled(object, enabled);
  for (std::size_t i = 0; i < object->childCount(); ++i) setCollidersEnabledInTree(object->child(i), enabled);
}

void setMeshVisible(engine::Object* object, bool visible) {
  if (!object) return;
  if (auto* mesh = object->get<engine::MeshRenderer>()) mesh->setEnabled(visible);
}

}  // namespace vandrel::game::play
