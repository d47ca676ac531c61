#pragma once
// Compiles and links GLSL programs; the driver's log comes back as the error.

#include "base/result.hpp"
#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::gfx {

Result<GlProgram> buildProgram(const char* vertexSource, const char* fragmentSource);

// One stage compiled, or the driver's log.
Result<GlShader> compileShader(GLenum stage, const char* source);
// Whether the program linked (from shaders or a binary); fails with the driver's log.
Result<void> linkStatus(GLuint program);

}  // namespace vandrel::engine::gfx
