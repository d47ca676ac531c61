#pragma once
// Triangles built on the CPU each frame (particles, trails, texts, UI quads) and the GL buffer they
// are streamed into. Callers append, remember where their draw starts, upload once, then draw.

#include <vector>

#include <glm/glm.hpp>

#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::render {

struct BatchVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 colour;
  // Rounded UI rectangles: the point from the rectangle's centre and its half size (pixels), and
  // the corner radius; 0 for everything square.
  glm::vec4 rounding{0.0f};
  float radius = 0.0f;
};

class VertexBatch {
 public:
  VertexBatch();

  void clear() { vertices_.clear(); }
  std::size_t size() const { return vertices_.size(); }
  // Two triangles a-b-c, a-c-d.
  void addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
  void addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);

  void upload();
  void draw(std::size_t first, std::size_t count) const;

 private:
  std::vector<BatchVertex> vertices_;
  gfx::GlVertexArray array_;
  gfx::GlBuffer buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace vandrel::engine::render
