/*
 * Builds the unit primitives as plain triangle lists and gives the scale that fits them to a size.
 * box, plane and facingQuad place flat quads, while sphere, cylinder and capsule hand a profile of
 * radii and heights to lathe, which turns it round the y axis. Both ways end in triangle(), which
 * drops degenerate triangles and sets the one normal that its three vertices share.
 */
#include "engine/render/primitive_meshes.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace vandrel::engine::render {
namespace {

using Mesh = std::vector<MeshVertex>;

// One triangle with its face normal turned to point away from the shape's centre line.
void triangle(Mesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
              glm::vec3 outward) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float length = glm::length(n);
  // Where a lathe ring has radius 0 two corners coincide; such a triangle has no area and no
  // normal to divide by.
  if (length < 1e-9f) return;
  n /= length;
  // Only the normal is flipped, not the vertex order, so the winding of the output is mixed and
  // faces cannot be culled by it.
  if (glm::dot(n, outward) < 0.0f) n = -n;
  out.push_back({a, n, ua});
  out.push_back({b, n, ub});
  out.push_back({c, n, uc});
}

void quad(Mesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
  // The corners must go round the edge in order, as a-c is the shared diagonal; v is 1 along a-b
  // and 0 along d-c.
  triangle(out, a, b, c, {0, 1}, {1, 1}, {1, 0}, outward);
  triangle(out, a, c, d, {0, 1}, {1, 0}, {0, 0}, outward);
}

Mesh box() {
  Mesh m;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      glm::vec3 n(0.0f);
      // Gives a unit normal; for axis 0 and side 0.5 it is (1, 0, 0), and the face centre c
      // becomes (0.5, 0, 0).
      n[axis] = side * 2.0f;
      glm::vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      glm::vec3 c = n * 0.5f;
      quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
  return m;
}

// A surface of revolution around y: radius and height per ring, from the bottom up.
Mesh lathe(const std::vector<glm::vec2>& profile, int segments) {
  Mesh m;
  for (std::size_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (int s = 0; s < segments; ++s) {
      float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
      auto point = [&](std::size_t r, float angle) {
        return glm::vec3(std::cos(angle) * profile[r].x, profile[r].y, std::sin(angle) * profile[r].x);
      };
      glm::vec3 p00 = point(ring, a0), p01 = point(ring, a1), p10 = point(ring + 1, a0),
                p11 = point(ring + 1, a1);
      float mid = (a0 + a1) * 0.5f;
      glm::vec3 outward(std::cos(mid), 0.0f, std::sin(mid));
      // Caps (a ring of radius 0 at either end) face up or down.
      if (profile[ring].x < 1e-6f && profile[ring + 1].x < 1e-6f) continue;
      // A radius that grows at one height is a bottom cap, one that shrinks a top cap: the
      // cylinder's first pair, 0 to 0.5, faces down and its last, 0.5 to 0, faces up.
      if (std::fabs(profile[ring].y - profile[ring + 1].y) < 1e-6f)
        outward = glm::vec3(0.0f, profile[ring].x > profile[ring + 1].x ? 1.0f : -1.0f, 0.0f);
      else
        outward += glm::vec3(0.0f, (profile[ring].y + profile[ring + 1].y) * 0.5f, 0.0f);
      // The texture's v counts rings, not height, from 1 at the bottom to 0 at the top.
      float v0 = static_cast<float>(ring) / static_cast<float>(profile.size() - 1);
      float v1 = static_cast<float>(ring + 1) / static_cast<float>(profile.size() - 1);
      float u0 = static_cast<float>(s) / static_cast<float>(segments);
      float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
      triangle(m, p00, p01, p11, {u0, 1 - v0}, {u1, 1 - v0}, {u1, 1 - v1}, outward);
      triangle(m, p00, p11, p10, {u0, 1 - v0}, {u1, 1 - v1}, {u0, 1 - v1}, outward);
    }
  }
  return m;
}

Mesh sphere() {
  std::vector<glm::vec2> profile;
  constexpr int kRings = 10;
  for (int i = 0; i <= kRings; ++i) {
    float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / kRings;
    profile.emplace_back(std::cos(a) * 0.5f, std::sin(a) * 0.5f);
  }
  // The cosine of a rounded half pi is not exactly 0, so the poles are closed by hand.
  profile.front().x = profile.back().x = 0.0f;
  return lathe(profile, 16);
}

Mesh cylinder() {
  return lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, 16);
}

// Height 1 and diameter 1: the hemispheres take the whole height, as a capsule as wide as high.
// The renderer stretches it in y for taller capsules; figures' limbs are short enough for that.
Mesh capsule() {
  // Each end is an arc 0.25 high and 0.5 in radius, from -0.5 to -0.25 and from 0.25 to 0.5; lathe
  // joins the two with a straight wall.
  std::vector<glm::vec2> profile;
  constexpr int kCapRings = 4;
  for (int i = 0; i <= kCapRings; ++i) {
    float a = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(i) / kCapRings;
    profile.emplace_back(std::cos(a) * 0.5f, -0.25f + std::sin(a) * 0.25f);
  }
  for (int i = 0; i <= kCapRings; ++i) {
    float a = glm::half_pi<float>() * static_cast<float>(i) / kCapRings;
    profile.emplace_back(std::cos(a) * 0.5f, 0.25f + std::sin(a) * 0.25f);
  }
  profile.front().x = profile.back().x = 0.0f;
  return lathe(profile, 12);
}

Mesh plane() {
  Mesh m;
  quad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  return m;
}

Mesh facingQuad() {
  Mesh m;
  quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace

std::vector<MeshVertex> primitiveMesh(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return box();
    case MeshShape::Sphere:
      return sphere();
    case MeshShape::Cylinder:
      return cylinder();
    case MeshShape::Capsule:
      return capsule();
    case MeshShape::Plane:
      return plane();
    case MeshShape::Quad:
      return facingQuad();
  }
  return box();
}

glm::vec3 meshScale(MeshShape shape, const glm::vec3& size) {
  switch (shape) {
    case MeshShape::Box:
      return size;
    case MeshShape::Sphere:
      // Only x counts, as the diameter.
      return glm::vec3(size.x);
    case MeshShape::Cylinder:
    case MeshShape::Capsule:
      return {size.x, size.y, size.x};
    case MeshShape::Plane:
      // A y scale of 0 would leave the model matrix without an inverse, which the renderer needs
      // for normals.
      return {size.x, 1.0f, size.z};
    case MeshShape::Quad:
      return {size.x, size.y, 1.0f};
  }
  return size;
}

}  // namespace vandrel::engine::render
