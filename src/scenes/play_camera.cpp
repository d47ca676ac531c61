// The camera and light of the play scenes (kept apart from the physics headers, whose ray type
// shares its name with the camera's).

#include "engine/scene3d/camera.hpp"
#include "engine/scene3d/light.hpp"
#include "game/play/dressing/camera_handler.hpp"
#include "scenes/play_scene_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

void buildCameraAndLight(engine::World& world, glm::vec3 lookFrom) {
  auto camera = world.createDetached("Main Camera");
  camera->setTag(engine::Camera::kMainTag);
  // High and tilted down, so the ball sits near the bottom of a portrait screen and the blocks
  // ahead are seen from above rather than squeezed against the horizon.
  engine::CameraSettings lens;
  lens.fieldOfView = kCameraFieldOfView;
  camera->add<engine::Camera>(lens);
  camera->transform().setPosition(lookFrom + kCameraFromSpot);
  camera->transform().lookAt(lookFrom + kCameraLooksAt);
  // The goal celebration bursts in front of the view.
  camera->addChild("WinParticlePos").transform().setLocalPosition({0.0f, 0.0f, 6.0f});
  // It follows the ball from where it stands now; the ball controller eases the follow.
  auto& follow = camera->add<game::play::CameraHandler>();
  follow.Xoffset = 0.6f;
  world.adopt(std::move(camera));
  Object& sun = world.create("Sun");
  sun.add<engine::Light>(
      engine::LightSettings{engine::LightType::Directional, glm::vec3(1.0f), 1.0f, 10.0f, 30.0f});
  sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
}

}  // namespace vandrel::scenes
