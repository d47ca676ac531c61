#pragma once
// Compiles and links GLSL programs; the driver's log comes back as the error.

#include <string>
#include <variant>

#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::gfx {

std::variant<GlProgram, std::string> buildProgram(const char* vertexSource, const char* fragmentSource);

// One stage compiled, or the driver's log.
std::variant<GlShader, std::string> compileShader(GLenum stage, const char* source);
// Whether the program linked (from shaders or a binary); otherwise the driver's log.
std::variant<bool, std::string> linkStatus(GLuint program);

}  // namespace vandrel::engine::gfx
