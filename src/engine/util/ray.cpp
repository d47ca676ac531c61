/*
 * Turns a screen point into a world-space ray by unprojecting it at two depths and joining the
 * results.
 */
#include "engine/util/ray.hpp"

namespace vandrel::engine {

Ray screenPointToRay(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screenPoint,
                     const glm::vec2& screenSize) {
  // Keeps a zero-sized screen from dividing by zero below.
  glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
  // Pixels to normalised device coordinates; screen y grows downward, clip-space y upward.
  float x = 2.0f * screenPoint.x / size.x - 1.0f;
  float y = 1.0f - 2.0f * screenPoint.y / size.y;
  glm::mat4 inverse = glm::inverse(projection * view);
  glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(x, y, 1.0f, 1.0f);
  // The inverse projection generally leaves w other than 1; dividing by it gives the world
  // position.
  glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
  return Ray{from, glm::normalize(to - from)};
}

}  // namespace vandrel::engine
