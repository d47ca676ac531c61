/*
 * Turns GLSL source into a linked program. buildProgram compiles the vertex and then the fragment
 * stage through compileShader, links them and asks linkStatus for the outcome; the first failure
 * ends the build and its text becomes the error. The GL calls need a current context.
 */
#include "engine/gfx/shader_program.hpp"

#include <algorithm>
#include <vector>

namespace vandrel::engine::gfx {

Result<GlShader> compileShader(GLenum stage, const char* source) {
  GlShader shader(glCreateShader(stage));
  if (!shader) return fail("cannot create a shader");
  glShaderSource(shader.get(), 1, &source, nullptr);
  glCompileShader(shader.get());
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing null and is 0 without a log; at least one zeroed char
  // keeps log.data() a valid, possibly empty string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
  return fail(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data());
}

Result<void> linkStatus(GLuint program) {
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return ok();
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return fail(std::string("link: ") + log.data());
}

Result<GlProgram> buildProgram(const char* vertexSource, const char* fragmentSource) {
  auto vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
  if (!vertex.ok()) return fail(vertex.error());
  auto fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment.ok()) return fail(fragment.error());

  GlProgram program(glCreateProgram());
  // GL keeps a deleted shader alive while it is attached, so the program does not depend on how
  // long the two local handles live.
  glAttachShader(program.get(), vertex->get());
  glAttachShader(program.get(), fragment->get());
  glLinkProgram(program.get());
  if (auto linked = linkStatus(program.get()); !linked.ok()) return fail(linked.error());
  return program;
}

}  // namespace vandrel::engine::gfx
