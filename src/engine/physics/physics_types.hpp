#pragma once
// Small value types shared by the physics components and queries.

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/util/ray.hpp"

namespace vandrel::engine {

class Object;
class Collider;

// Surface response of a shape. Two touching shapes use the average of their values.
struct PhysicsMaterial {
  float bounciness = 0.0f;  // 0 keeps no bounce, 1 bounces back at full speed
  float friction = 0.6f;
};

enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

// Every layer bit set: a mask that lets everything through.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

struct RaycastQuery {
  float maxDistance = std::numeric_limits<float>::infinity();
  std::uint32_t layerMask = kAllLayers;  // layers the ray may hit
  bool hitTriggers = true;
};

struct RaycastHit {
  Object* object = nullptr;  // the object that carries the shape that was hit
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
};

}  // namespace vandrel::engine
