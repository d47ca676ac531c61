// The window's program cache: a second start loads the linked programs, and a cache file that is
// cut short, damaged, another program's or refused by the driver is never trusted: it is removed,
// the program is built from source and the file written afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "base/digest.hpp"
#include "base/log.hpp"
#include "engine/gfx/gl_objects.hpp"
#include "engine/gfx/offscreen_context.hpp"
#include "engine/gfx/program_builder.hpp"
#include "vandrel_process.hpp"

namespace vandrel::engine::gfx {
namespace {

namespace fs = std::filesystem;

// Checks how ProgramBuilder keeps linked GL programs in a folder and loads them again, on the real
// driver with an 8 by 8 offscreen frame. Both fragment shaders paint one flat colour, so a single
// pixel tells which program came back, while the builder's counts tell by which route it came. A
// new builder on the same folder stands for a new start of the window. The fixture must have a
// context and a vertex array before a builder is used, and skips the test where the driver can't
// offer them.
constexpr const char* kTriangle = R"(#version 330 core
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* kRed = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.0, 0.0, 1.0); }
)";
constexpr const char* kBlue = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.0, 0.0, 1.0, 1.0); }
)";

// Where a cache file's parts lie: magic (8), key (20), checksum of the binary (20), format (4),
// length (4), then the binary.
constexpr std::size_t kKeyAt = 8, kChecksumAt = 28, kLengthAt = 52, kBinaryAt = 56;

// A file that can't be opened reads as empty, so a missing cache file shows up as a failed
// comparison and not as an exception.
std::vector<char> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const fs::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file as the builder writes it for the program `like` was written for: the same magic and key,
// a length that is the binary's and a checksum that matches it. The binary itself is the
// driver's, which may differ from one link to the next.
::testing::AssertionResult isWholeFileLike(const std::vector<char>& bytes, const std::vector<char>& like) {
  if (bytes.size() <= kBinaryAt) return ::testing::AssertionFailure() << "only " << bytes.size() << " bytes";
  if (!std::equal(bytes.begin(), bytes.begin() + kChecksumAt, like.begin()))
    return ::testing::AssertionFailure() << "another magic or key";
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + kLengthAt, sizeof length);
  if (length != bytes.size() - kBinaryAt)
    return ::testing::AssertionFailure()
           << "length " << length << " for " << bytes.size() - kBinaryAt << " bytes";
  auto digest = base::sha1(std::string_view(bytes.data() + kBinaryAt, bytes.size() - kBinaryAt));
  if (std::memcmp(bytes.data() + kChecksumAt, digest.data(), digest.size()) != 0)
    return ::testing::AssertionFailure() << "a checksum that is not the binary's";
  return ::testing::AssertionSuccess();
}

class ProgramCache : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    base::Log::setStderrEnabled(false);
    auto made = OffscreenContext::create({8, 8});
    if (!made.ok()) GTEST_SKIP() << "no surfaceless EGL here (" << made.error() << ")";
    context_ = std::move(made).value();
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this driver gives out no program binaries";
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    array_ = GlVertexArray(array);
  }
  void TearDown() override {
    array_.reset();
    context_.reset();
    base::Log::setStderrEnabled(true);
    TempFolderTest::TearDown();
  }

  // The colour the program paints over the whole frame.
  Rgba8 paint(const GlProgram& program) {
    context_->bindFrameTarget();
    // Black is neither of the expected colours, so a program that draws nothing can't pass for a
    // good one.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program.get());
    glBindVertexArray(array_.get());
    // Vertex ids 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3): one triangle that
    // covers the whole clip square, so the pixel read at (4,4) is always inside it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return context_->readFrame().at(4, 4);
  }
  GlProgram build(ProgramBuilder& builder, const char* fragment) {
    auto built = builder.build(kTriangle, fragment);
    EXPECT_TRUE(built.ok()) << built.error();
    return built.ok() ? std::move(built).value() : GlProgram();
  }
  // The order of a directory listing is unspecified, so callers may rely on the count or on the
  // set of paths, but not on positions once there are two files.
  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder())) out.push_back(entry.path());
    return out;
  }
  fs::path folder() const { return dir_ / "programs"; }

  std::unique_ptr<OffscreenContext> context_;
  GlVertexArray array_;
};

const Rgba8 kRedPixel{255, 0, 0, 255}, kBluePixel{0, 0, 255, 255};

TEST_F(ProgramCache, ASecondStartLoadsTheLinkedPrograms) {
  ProgramBuilder first(folder());
  EXPECT_EQ(paint(build(first, kRed)), kRedPixel);
  EXPECT_EQ(paint(build(first, kBlue)), kBluePixel);
  EXPECT_EQ(first.counts().linked, 2);
  EXPECT_EQ(first.counts().compiledShaders, 3) << "the shared vertex shader is compiled once";
  EXPECT_EQ(files().size(), 2u);

  ProgramBuilder second(folder());
  EXPECT_EQ(paint(build(second, kRed)), kRedPixel);
  EXPECT_EQ(paint(build(second, kBlue)), kBluePixel);
  EXPECT_EQ(second.counts().fromCache, 2);
  EXPECT_EQ(second.counts().compiledShaders, 0);

  // Built without a folder, it links from source although the folder already holds the red
  // program.
  ProgramBuilder uncached;
  EXPECT_EQ(paint(build(uncached, kRed)), kRedPixel);
  EXPECT_EQ(uncached.counts().linked, 1);
}

TEST_F(ProgramCache, ADamagedFileIsNeverTrustedAndIsRebuilt) {
  fs::path red, blue;
  {
    ProgramBuilder builder(folder());
    build(builder, kRed);
    red = files().at(0);
    build(builder, kBlue);
    for (const fs::path& f : files())
      if (f != red) blue = f;
  }
  const std::vector<char> good = readBytes(red);
  ASSERT_GT(good.size(), kBinaryAt);
  struct Case {
    const char* damage;
    std::function<std::vector<char>()> bytes;
  } cases[] = {
      {"cut short", [&] { return std::vector<char>(good.begin(), good.begin() + 10); }},
      {"cut in the binary", [&] { return std::vector<char>(good.begin(), good.end() - 1); }},
      {"a flipped bit in the binary",
       [&] {
         auto bytes = good;
         bytes.back() ^= 0x10;
         return bytes;
       }},
      {"the blue program's file", [&] { return readBytes(blue); }},
      {"a binary the driver refuses, with a checksum to match",
       [&] {
         auto bytes = good;
         for (std::size_t i = kBinaryAt; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
         auto digest = base::sha1(std::string_view(bytes.data() + kBinaryAt, bytes.size() - kBinaryAt));
         std::memcpy(bytes.data() + kChecksumAt, digest.data(), digest.size());
         return bytes;
       }},
  };
  ASSERT_TRUE(isWholeFileLike(good, good));
  for (const Case& c : cases) {
    const std::vector<char> damaged = c.bytes();
    writeBytes(red, damaged);
    ProgramBuilder builder(folder());
    EXPECT_EQ(paint(build(builder, kRed)), kRedPixel) << c.damage;
    EXPECT_EQ(builder.counts().rejectedFiles, 1) << c.damage;
    EXPECT_EQ(builder.counts().linked, 1) << c.damage;
    // Written afresh: not the damaged bytes, and whole. Not byte for byte the first file: a driver
    // may give out another binary for the same program at every link.
    const std::vector<char> rewritten = readBytes(red);
    EXPECT_NE(rewritten, damaged) << c.damage;
    EXPECT_TRUE(isWholeFileLike(rewritten, good)) << c.damage;
    EXPECT_EQ(files().size(), 2u) << c.damage << ": no temporary file left behind";

    ProgramBuilder next(folder());
    EXPECT_EQ(paint(build(next, kRed)), kRedPixel) << c.damage;
    EXPECT_EQ(next.counts().fromCache, 1) << c.damage;
  }
}

}  // namespace
}  // namespace vandrel::engine::gfx
