#pragma once
// The lights a frame is drawn with: the sun (the first shining directional light, a default when
// there is none) and the point and spot lights that can show in the view, nearest to the camera
// first, at most shaders::kMaxLocalLights of them. Each mesh is then lit only by the ones whose
// reach touches it, which keeps the cost of a fragment small where a scene has many lights.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace vandrel::engine {
class World;
}

namespace vandrel::engine::render {

struct LocalLight {
  glm::vec3 position{0.0f};
  float range = 0.0f;
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the way a spot shines
  float cosOuter = -2.0f;                 // cosine of the cone's half angle; -2 for a point light
  glm::vec3 colour{0.0f};                 // colour times intensity
  float cosInner = -1.5f;                 // where the cone's edge starts to fade
};

struct FrameLights {
  glm::vec3 sunDirection{0.3f, -1.0f, 0.45f};  // the way the light travels
  glm::vec3 sunColour{0.7f};
  std::vector<LocalLight> local;

  // Indices into `local` of the lights whose reach touches the sphere; at most local.size().
  std::size_t reaching(const glm::vec3& centre, float radius, int* indices) const;
};

// Share of a spot's half angle lit fully; the rest fades to the cone's edge.
inline constexpr float kSpotInnerShare = 0.8f;

FrameLights gatherFrameLights(World& world, const glm::mat4& viewProjection, const glm::vec3& eye,
                              std::size_t maxLocal);

}  // namespace vandrel::engine::render
