#include "engine/scene3d/camera.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.hpp"

namespace vandrel::engine {

namespace {

// The first active camera on an object, or nullptr.
Camera* activeCameraOn(const Object& o) {
  for (Camera* c : o.getAll<Camera>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

bool isMain(const Camera* c, const World& world) {
  return c && &c->world() == &world && c->isActiveAndEnabled() && c->object().compareTag(Camera::kMainTag);
}

}  // namespace

Camera* Camera::main(const World& world) {
  // Asked by many components every frame: the main camera is held by handle and looked up again
  // only when it is gone (destroyed, switched off, untagged, or another world asks).
  static Handle<Camera> held;
  if (Camera* c = held.get(); isMain(c, world)) return c;
  held.reset();
  for (Object* o : world.findAllWithTag(kMainTag))
    if (Camera* c = activeCameraOn(*o)) {
      held = c;
      return c;
    }
  // No tagged camera: the first active one, looked up each time (no game scene is built so).
  Camera* first = nullptr;
  world.visit([&](Object& o) {
    first = activeCameraOn(o);
    return !first;
  });
  return first;
}

void Camera::setFieldOfView(float degrees) {
  settings_.fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

glm::mat4 Camera::viewMatrix() const {
  // The game's layout is left-handed: forward +z, up +y and +x on the right of the screen. glm's
  // view space looks down -z, so z is mirrored; a mirror turns the winding of triangles, so the
  // renderer takes clockwise faces as front faces.
  glm::mat4 world =
      glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return glm::inverse(world * flip);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(settings_.fieldOfView), aspect > 0.0f ? aspect : 1.0f,
                          settings_.nearPlane, settings_.farPlane);
}

glm::mat4 Camera::viewProjection(const glm::vec2& screenSize) const {
  float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
  return projectionMatrix(aspect) * viewMatrix();
}

Ray Camera::screenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const {
  glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
  float aspect = size.x / size.y;
  return engine::screenPointToRay(viewMatrix(), projectionMatrix(aspect), screenPoint, size);
}

std::optional<glm::vec3> Camera::worldToScreenPoint(const glm::vec3& world,
                                                    const glm::vec2& screenSize) const {
  glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  if (local.z <= 0.0f) return std::nullopt;
  glm::vec4 clip = viewProjection(screenSize) * glm::vec4(world, 1.0f);
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec3((ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y, local.z);
}

bool Camera::setAnimatedFloat(std::string_view name, float value) {
  if (name != "fieldOfView") return false;
  setFieldOfView(value);
  return true;
}

bool BlurEffect::setAnimatedFloat(std::string_view name, float value) {
  if (name != "blurSize") return false;
  setBlurSize(value);
  return true;
}

bool ColourCorrectionEffect::setAnimatedFloat(std::string_view name, float value) {
  if (name != "saturation") return false;
  setSaturation(value);
  return true;
}

}  // namespace vandrel::engine
