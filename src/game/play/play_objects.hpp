#pragma once
// Small scene helpers shared by the opponents, obstacles and dressing: template copies that may
// be unset, the ball and its controller, and switching animators, shapes and meshes.

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/play/ball_controller.hpp"

namespace vandrel::game::play {

// A copy of the named template, or nullptr when the name is empty or unknown (a scene that
// leaves an effect out simply gets none).
engine::Object* spawn(engine::World& world, std::string_view templateName, const glm::vec3& position,
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0), engine::Object* parent = nullptr);

// True for the ball of a play scene, recognised by its name.
bool isBall(const engine::Object& object);
// The ball controller carried by this object, or nullptr.
BallController* controllerOn(const engine::Object* object);

// Switches the first animator on the object on or off.
void setAnimatorEnabled(engine::Object* object, bool enabled);
// Switches every collision shape on the object itself on or off.
void setCollidersEnabled(engine::Object* object, bool enabled);
// The same for the object and all its descendants.
void setCollidersEnabledInTree(engine::Object* object, bool enabled);
// Shows or hides the object's own mesh.
void setMeshVisible(engine::Object* object, bool visible);

}  // namespace vandrel::game::play
