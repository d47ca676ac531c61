#include "engine/gfx/shader_program.hpp"

#include <algorithm>
#include <vector>

namespace vandrel::engine::gfx {

std::variant<GlShader, std::string> compileShader(GLenum stage, const char* source) {
  GlShader shader(glCreateShader(stage));
  if (!shader) return std::string("cannot create a shader");
  glShaderSource(shader.get(), 1, &source, nullptr);
  glCompileShader(shader.get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
  return std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
}

std::variant<bool, std::string> linkStatus(GLuint program) {
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return std::string("link: ") + log.data();
}

std::variant<GlProgram, std::string> buildProgram(const char* vertexSource, const char* fragmentSource) {
  auto vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
  if (auto* error = std::get_if<std::string>(&vertex)) return *error;
  auto fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (auto* error = std::get_if<std::string>(&fragment)) return *error;

  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), std::get<GlShader>(vertex).get());
  glAttachShader(program.get(), std::get<GlShader>(fragment).get());
  glLinkProgram(program.get());
  auto linked = linkStatus(program.get());
  if (auto* error = std::get_if<std::string>(&linked)) return *error;
  return program;
}

}  // namespace vandrel::engine::gfx
