#pragma once
// Builds the GLSL programs of one context. Each shader source is compiled once, however many
// programs use it. Where the driver hands out program binaries (GL_NUM_PROGRAM_BINARY_FORMATS > 0)
// and a cache folder is given, a linked program is kept there and loaded from there next time.
// A cached binary is trusted only when its header names this driver and these sources, its length
// and checksum match and the driver links it; on any failure the file is removed and the program
// is built from source (and cached afresh).

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "base/result.hpp"
#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::gfx {

class ProgramBuilder {
 public:
  // Needs a current context. An empty folder: no cache.
  explicit ProgramBuilder(std::filesystem::path cacheFolder = {});

  Result<GlProgram> build(const char* vertexSource, const char* fragmentSource);

  struct Counts {
    int fromCache = 0;        // programs loaded from the cache
    int linked = 0;           // programs linked from source
    int compiledShaders = 0;  // shader stages compiled
    int rejectedFiles = 0;    // cache files found damaged or refused by the driver
  };
  const Counts& counts() const { return counts_; }

 private:
  Result<GLuint> shader(GLenum stage, const char* source);
  Result<GlProgram> link(const char* vertexSource, const char* fragmentSource);
  std::filesystem::path cacheFile(const std::string& key) const;
  GlProgram load(const std::filesystem::path& file, const std::string& key);
  void store(const std::filesystem::path& file, const std::string& key, GLuint program);

  std::filesystem::path folder_;  // empty when the driver or the caller allows no cache
  std::string driver_;            // vendor, renderer and version: a binary fits only its driver
  std::map<std::pair<GLenum, std::string>, GlShader> shaders_;
  Counts counts_;
};

}  // namespace vandrel::engine::gfx
