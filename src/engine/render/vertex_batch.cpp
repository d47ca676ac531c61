/*
 * Collects triangles in a CPU vector and streams them into one GL buffer. The constructor records
 * the vertex layout in the vertex array, so a draw only has to bind that array. Appending makes no
 * GL call; upload copies the whole vector to the start of the buffer, and draw reads ranges
 * counted in vertices, so upload belongs between the last append and the first draw.
 */
#include "engine/render/vertex_batch.hpp"

#include <cstddef>

namespace vandrel::engine::render {

VertexBatch::VertexBatch() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  array_ = gfx::GlVertexArray(name);
  glGenBuffers(1, &name);
  buffer_ = gfx::GlBuffer(name);
  // Bound before the attribute calls, because the array records each pointer together with the
  // buffer bound at that moment.
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, rounding)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, radius)));
  glBindVertexArray(0);
}

void VertexBatch::addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                          const BatchVertex& d) {
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void VertexBatch::addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void VertexBatch::upload() {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const std::size_t bytes = vertices_.size() * sizeof(BatchVertex);
  // Capacity counts vertices, not bytes. Growing to twice the need spares reallocations: 300
  // vertices in a new batch reserve 600, and the storage is replaced again only at 601.
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(BatchVertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void VertexBatch::draw(std::size_t first, std::size_t count) const {
  if (count == 0) return;
  glBindVertexArray(array_.get());
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace vandrel::engine::render
