#pragma once
// Compiles and links a GLSL program; the driver's log comes back as the error.

#include <string>
#include <variant>

#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::gfx {

std::variant<GlProgram, std::string> buildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace vandrel::engine::gfx
