/*
 * Gives each kind of GL object a move-only handle, made by instantiating one template with the
 * matching delete function. A handle holds a name or 0; moving hands the name over and leaves 0
 * behind, so the object is deleted once. Destruction and move assignment both go through reset().
 */
#pragma once
// Owning handles for GL objects. They must be destroyed while their context is current, so their
// owner is declared after (destroyed before) the context it was made in.

#include <utility>

#include "engine/gfx/gl.hpp"

namespace vandrel::engine::gfx {

template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  // Takes ownership of name; a second handle made from the same name would delete it again.
  explicit GlName(GLuint name) : name_(name) {}
  ~GlName() { reset(); }
  GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    // Without this test a self-move would delete the object in reset() and leave the handle empty.
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset() {
    if (name_) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

namespace detail {
// glDeleteTextures takes a count and an array, so the single name is passed by address to fit the
// template's one-argument shape.
inline void deleteTexture(GLuint n) {
  glDeleteTextures(1, &n);
}
inline void deleteBuffer(GLuint n) {
  glDeleteBuffers(1, &n);
}
inline void deleteVertexArray(GLuint n) {
  glDeleteVertexArrays(1, &n);
}
inline void deleteFramebuffer(GLuint n) {
  glDeleteFramebuffers(1, &n);
}
inline void deleteRenderbuffer(GLuint n) {
  glDeleteRenderbuffers(1, &n);
}
inline void deleteProgram(GLuint n) {
  glDeleteProgram(n);
}
inline void deleteShader(GLuint n) {
  glDeleteShader(n);
}
}  // namespace detail

using GlTexture = GlName<detail::deleteTexture>;
using GlBuffer = GlName<detail::deleteBuffer>;
using GlVertexArray = GlName<detail::deleteVertexArray>;
using GlFramebuffer = GlName<detail::deleteFramebuffer>;
using GlRenderbuffer = GlName<detail::deleteRenderbuffer>;
using GlProgram = GlName<detail::deleteProgram>;
using GlShader = GlName<detail::deleteShader>;

}  // namespace vandrel::engine::gfx
