/*
 * Creates an object carrying the main camera tag and a Camera, and returns it so tests can add
 * further components.
 */
#include "game/play/main_camera.hpp"

#include "engine/scene3d/camera.hpp"

namespace vandrel::test {

engine::Object& makeMainCamera(engine::World& world, const glm::vec3& position) {
  engine::Object& camera = world.create("Main Camera");
  camera.setTag(engine::Camera::kMainTag);
  camera.transform().setPosition(position);
  camera.add<engine::Camera>();
  return camera;
}

}  // namespace vandrel::test
