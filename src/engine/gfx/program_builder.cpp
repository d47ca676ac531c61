/*
 * Turns vertex and fragment sources into linked GL programs, going to a disk cache before the
 * compiler. A build hashes the driver's identity with both sources, and that digest names the
 * cache file and is repeated in its header. If the file loads, no shader is compiled; otherwise
 * the stages come from an in-memory map or the compiler, are linked, and the result is written
 * back for next time. An empty folder_ is the one switch that turns all disk work off. Cache
 * trouble is not reported as a build error: it only leads back to the sources.
 */
#include "engine/gfx/program_builder.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/digest.hpp"
#include "base/log.hpp"
#include "engine/gfx/gl_context.hpp"
#include "engine/gfx/shader_program.hpp"

namespace vandrel::engine::gfx {

namespace {

// A cache file: this header, then the driver's binary.
constexpr char kMagic[8] = {'V', 'N', 'D', 'P', 'R', 'G', '0', '1'};
// Copied to and from disk as raw bytes, 56 in all, so a binary of 1000 bytes gives a file of 1056.
// If the layout changes while kMagic stays the same, old files would be read with the new layout.
struct Header {
  char magic[8];
  std::uint8_t key[20];       // SHA-1 of the driver and both sources
  std::uint8_t checksum[20];  // SHA-1 of the binary
  std::uint32_t format;       // the driver's binary format
  std::uint32_t length;       // bytes of binary after the header
};

// glGetString may return null, which must not reach std::string, so it becomes empty text.
std::string glText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Both early returns leave folder_ empty, which build() and link() read as "no cache". The driver
// text is part of every key, so after a driver update the old files are simply not found.
ProgramBuilder::ProgramBuilder(std::filesystem::path cacheFolder) {
  if (cacheFolder.empty()) return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) return;
  folder_ = std::move(cacheFolder);
  driver_ = glText(GL_VENDOR) + '\n' + glText(GL_RENDERER) + '\n' + glText(GL_VERSION);
}

// Looks up by stage and full source text, not by pointer, so equal text in two buffers compiles
// once. The map keeps ownership; the returned name is valid as long as this builder. A failed
// compile is not remembered and is tried again on the next call.
Result<GLuint> ProgramBuilder::shader(GLenum stage, const char* source) {
  auto key = std::make_pair(stage, std::string(source));
  if (auto found = shaders_.find(key); found != shaders_.end()) return found->second.get();
  auto compiled = compileShader(stage, source);
  if (!compiled.ok()) return fail(compiled.error());
  ++counts_.compiledShaders;
  return shaders_.emplace(std::move(key), std::move(compiled).value()).first->second.get();
}

Result<GlProgram> ProgramBuilder::link(const char* vertexSource, const char* fragmentSource) {
  auto vertex = shader(GL_VERTEX_SHADER, vertexSource);
  if (!vertex.ok()) return fail(vertex.error());
  auto fragment = shader(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment.ok()) return fail(fragment.error());
  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), *vertex);
  glAttachShader(program.get(), *fragment);
  // The hint only affects a later link, so it has to come before glLinkProgram.
  if (!folder_.empty()) glProgramParameteri(program.get(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program.get());
  auto linked = linkStatus(program.get());
  // The shaders stay in shaders_ for other programs; detaching ends this program's hold on them,
  // whether or not it linked.
  glDetachShader(program.get(), *vertex);
  glDetachShader(program.get(), *fragment);
  if (!linked.ok()) return fail(linked.error());
  ++counts_.linked;
  return program;
}

Result<GlProgram> ProgramBuilder::build(const char* vertexSource, const char* fragmentSource) {
  if (folder_.empty()) return link(vertexSource, fragmentSource);
  // The zero bytes mark where each source ends. Without them "ab" with "c" and "a" with "bc" would
  // share a key; a C string cannot contain one itself.
  const base::Sha1Digest digest = base::sha1(driver_ + '\0' + vertexSource + '\0' + fragmentSource);
  const std::string key(digest.begin(), digest.end());
  const std::filesystem::path file = cacheFile(key);
  // An empty program means there was no file or it was rejected; both go on to link(). A damaged
  // file therefore raises rejectedFiles and, if the sources link, linked as well.
  if (GlProgram cached = load(file, key)) {
    ++counts_.fromCache;
    return cached;
  }
  auto built = link(vertexSource, fragmentSource);
  if (built.ok()) store(file, key, built->get());
  return built;
}

// The key is the 20 raw digest bytes, not text, and must be at least that long for the copy. In
// hex they become 40 characters, safe in a file name.
std::filesystem::path ProgramBuilder::cacheFile(const std::string& key) const {
  base::Sha1Digest digest{};
  std::memcpy(digest.data(), key.data(), digest.size());
  return folder_ / ("program-" + base::hexLower(digest) + ".bin");
}

GlProgram ProgramBuilder::load(const std::filesystem::path& file, const std::string& key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};  // not cached yet
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every refusal after the file was opened ends here. Removing the file keeps the same bad data
  // from being tried at each start; a failed removal is ignored.
  auto reject = [&](const char* why) {
    ++counts_.rejectedFiles;
    base::logWarning("gfx", "program cache " + file.filename().string() + " " + why + "; rebuilt");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return GlProgram();
  };
  Header header{};
  // This check comes first because the header copy and the unsigned subtraction below both need at
  // least a full header.
  if (bytes.size() < sizeof header) return reject("is cut short");
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || std::memcmp(header.key, key.data(), 20) != 0)
    return reject("is not this program's");
  if (bytes.size() - sizeof header != header.length) return reject("has the wrong length");
  const std::string_view binary(bytes.data() + sizeof header, header.length);
  const base::Sha1Digest checksum = base::sha1(binary);
  if (std::memcmp(header.checksum, checksum.data(), checksum.size()) != 0) return reject("is damaged");

  GlProgram program(glCreateProgram());
  glProgramBinary(program.get(), header.format, binary.data(), static_cast<GLsizei>(binary.size()));
  auto linked = linkStatus(program.get());
  // A refused binary may leave an error flag behind; the frame's error check must not see it.
  takeGlError();
  if (!linked.ok()) return reject("was refused by the driver");
  return program;
}

// Written under a temporary name and renamed, so a crash mid-write leaves no half file in place.
void ProgramBuilder::store(const std::filesystem::path& file, const std::string& key, GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  // The driver may write fewer bytes than it announced, so the buffer is cut to the written count
  // before it is hashed and saved.
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  binary.resize(static_cast<std::size_t>(written));

  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  std::memcpy(header.key, key.data(), sizeof header.key);
  const base::Sha1Digest checksum = base::sha1(std::string_view(binary.data(), binary.size()));
  std::memcpy(header.checksum, checksum.data(), checksum.size());
  header.format = format;
  header.length = static_cast<std::uint32_t>(binary.size());

  std::error_code ec;
  // The error is not looked at here: if the folder is missing, the stream below fails to open and
  // takes the cleanup branch.
  std::filesystem::create_directories(folder_, ec);
  // The process id keeps two processes that store the same program from writing into one temporary
  // file. The inner block closes the stream before the rename.
  const std::filesystem::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    if (!out) {
      std::filesystem::remove(temporary, ec);
      base::logInfo("gfx", "program cache: cannot write in " + folder_.string());
      return;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace vandrel::engine::gfx
