/*
 * Picks the lights for one frame by walking the world's objects. gatherFrameLights takes the first
 * shining directional light as the sun, drops local lights whose reach lies outside the view
 * volume, and keeps the first maxLocal of the rest after sorting. reaching() then narrows that
 * list for one mesh, giving indices that hold only for this FrameLights.
 */
#include "engine/render/frame_lights.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/light.hpp"

namespace vandrel::engine::render {

namespace {

// The six planes of the view volume, each facing inward, from the clip-space rows.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
  // glm indexes by column first, so m[0][0], m[1][0] and so on read along a row. A point is inside
  // in x when -w <= x <= w, that is, when row3 + row0 and row3 - row0 both give at least 0.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

// The planes are not normalised, so the radius is scaled by the normal's length instead. A sphere
// just off a corner of the view can still pass.
bool sphereInView(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return false;
  return true;
}

}  // namespace

// The caller's array needs room for local.size() entries, as no bound is checked here.
std::size_t FrameLights::reaching(const glm::vec3& centre, float radius, int* indices) const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < local.size(); ++i) {
    const float reach = local[i].range + radius;
    const glm::vec3 between = local[i].position - centre;
    if (glm::dot(between, between) <= reach * reach) indices[count++] = static_cast<int>(i);
  }
  return count;
}

FrameLights gatherFrameLights(World& world, const glm::mat4& viewProjection, const glm::vec3& eye,
                              std::size_t maxLocal) {
  FrameLights lights;
  const auto planes = frustumPlanes(viewProjection);
  bool sun = false;
  struct Candidate {
    LocalLight light;
    float gap;         // from the camera to the edge of the light's reach; 0 inside it
    float brightness;  // of its strongest channel
  };
  std::vector<Candidate> candidates;
  world.visit([&](Object& o) {
    for (Light* light : o.getAll<Light>()) {
      if (!light->shining()) continue;
      const glm::vec3 colour = light->colour() * light->intensity();
      if (light->type() == LightType::Directional) {
        if (sun) continue;
        sun = true;
        lights.sunDirection = glm::normalize(o.transform().forward());
        lights.sunColour = colour;
        continue;
      }
      LocalLight local;
      local.position = o.transform().position();
      local.range = light->range();
      local.colour = colour;
      // A spot is tested by the whole sphere of its range, whatever way its cone points.
      if (local.range <= 0.0f || !sphereInView(planes, local.position, local.range)) continue;
      if (light->type() == LightType::Spot) {
        // spotAngle is the full angle: 60 gives a half angle of 30 degrees, cosOuter 0.866 and
        // cosInner cos(24 degrees) = 0.914.
        const float half = glm::radians(std::clamp(light->spotAngle(), 1.0f, 179.0f) * 0.5f);
        local.direction = glm::normalize(o.transform().forward());
        local.cosOuter = std::cos(half);
        local.cosInner = std::cos(half * kSpotInnerShare);
      }
      const float gap = std::max(0.0f, glm::distance(eye, local.position) - local.range);
      candidates.push_back({local, gap, std::max({colour.r, colour.g, colour.b})});
    }
    return true;
  });
  // Nearest first; among lights the camera stands in, the brightest first. Stable, so lights
  // that tie keep the scene's order and the choice does not flicker between frames.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.gap != b.gap) return a.gap < b.gap;
    return a.brightness > b.brightness;
  });
  const std::size_t kept = std::min(maxLocal, candidates.size());
  lights.local.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) lights.local.push_back(candidates[i].light);
  return lights;
}

}  // namespace vandrel::engine::render
