/*
 * Renders without a window and checks the pixels that come back to the CPU. The fixture builds a
 * context and a quad pass for each test that uses it; the test then clears the frame target,
 * draws, and copies the result into an Image. Where no context can be made those tests skip, but a
 * quad pass that cannot be built is a failure. Creation and teardown are tested without the
 * fixture, on contexts the tests make themselves.
 */
#include "engine/gfx/offscreen_context.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>

#include "engine/gfx/png.hpp"
#include "engine/gfx/screenshot.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/gfx/textured_quad_pass.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_rasteriser.hpp"
#include "engine/text/text_shaper.hpp"

namespace vandrel::engine::gfx {
namespace {

// Differs from every colour drawn below, so an untouched pixel can be told from a drawn one.
constexpr Rgba8 kClear{10, 40, 90, 255};

class OffscreenGl : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so tests use context_ and
  // pass_ without a null check.
  void SetUp() override {
    auto made = OffscreenContext::create({kWidth, kHeight});
    if (!made.ok()) GTEST_SKIP() << "no surfaceless EGL display here (" << made.error() << ")";
    context_ = std::move(made).value();
    auto pass = TexturedQuadPass::create();
    ASSERT_TRUE(pass.ok()) << pass.error();
    pass_ = std::move(pass).value();
  }

  void clear() {
    // glClear acts on the framebuffer that is bound, so the target has to be bound first.
    context_->bindFrameTarget();
    glClearColor(kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  static constexpr int kWidth = 640, kHeight = 160;
  std::unique_ptr<OffscreenContext> context_;  // declared first: the pass's GL objects go before it
  std::unique_ptr<TexturedQuadPass> pass_;
};

TEST_F(OffscreenGl, ReadBackIsTopDownAndExact) {
  Image marks(2, 2);
  marks.set(0, 0, {255, 0, 0, 255});  // top left
  marks.set(1, 0, {0, 255, 0, 255});
  marks.set(0, 1, {0, 0, 255, 255});
  marks.set(1, 1, {255, 255, 255, 0});  // transparent: the clear colour shows
  const GlTexture texture = uploadTexture(marks);
  clear();
  // The rectangle is in pixels from the top left, so each of the four texels covers exactly one
  // pixel.
  pass_->draw(texture, {0, 0, 2, 2}, context_->frameSize());
  const Image frame = context_->readFrame();
  ASSERT_EQ(frame.width(), kWidth);
  ASSERT_EQ(frame.height(), kHeight);
  EXPECT_EQ(frame.at(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(frame.at(1, 0), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(frame.at(0, 1), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(frame.at(1, 1), kClear);
  EXPECT_EQ(frame.at(kWidth - 1, kHeight - 1), kClear);
  EXPECT_EQ(takeGlError(), "");
}

// The whole path a label takes: shape, rasterise on the CPU, upload, draw, read back.
TEST_F(OffscreenGl, DrawsTheNoInternetMessageInsideItsRectangle) {
  text::FontSet fonts = text::FontSet::loadDefault();
  ASSERT_FALSE(fonts.empty());
  text::TextShaper shaper(fonts);
  text::GlyphAtlas atlas(fonts);
  const Rgba8 ink{255, 230, 120, 255};
  const Image label =
      text::renderText(*shaper.layout("لطفا به اینترنت وصل شین ", {.pixelSize = 36}), atlas, ink);
  // Keeps the label clear of the frame's edges: at most 599 wide from x = 20 ends at 619 of 640,
  // and at most 139 high from y = 10 ends at 149 of 160. A clipped label would spoil the
  // comparison below.
  ASSERT_LT(label.width(), kWidth - 40);
  ASSERT_LT(label.height(), kHeight - 20);
  const GlTexture texture = uploadTexture(label);

  clear();
  const int left = 20, top = 10;
  pass_->draw(texture,
              {static_cast<float>(left), static_cast<float>(top), static_cast<float>(label.width()),
               static_cast<float>(label.height())},
              context_->frameSize());
  const Image frame = context_->readFrame();
  EXPECT_EQ(takeGlError(), "");

  // Texels with alpha from 1 to 254 are counted nowhere: blending gives them a colour between ink
  // and background.
  int inkInside = 0, outsideChanged = 0, mismatched = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const bool inside = x >= left && x < left + label.width() && y >= top && y < top + label.height();
      if (!inside) {
        outsideChanged += frame.at(x, y) != kClear;
        continue;
      }
      // Frame pixel (20, 10) is label texel (0, 0).
      const Rgba8 source = label.at(x - left, y - top);
      if (source.a == 255) {
        ++inkInside;
        mismatched += frame.at(x, y) != ink;
      } else if (source.a == 0) {
        mismatched += frame.at(x, y) != kClear;
      }
    }
  // A blank label would pass the two checks below, so enough solid ink has to be seen first.
  EXPECT_GT(inkInside, 500);
  EXPECT_EQ(outsideChanged, 0);
  EXPECT_EQ(mismatched, 0) << "solid and empty texels must come through unchanged";
}

TEST_F(OffscreenGl, ScreenshotWritesTheFrameAsPng) {
  clear();
  const auto path =
      std::filesystem::temp_directory_path() / ("vandrel-shot-" + std::to_string(::getpid()) + ".png");
  auto saved = saveScreenshot(*context_, path);
  ASSERT_TRUE(saved.ok()) << saved.error();
  auto read = readPng(path);
  // Removed before the read is checked, so a failed read leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), Image(kWidth, kHeight, kClear));
  EXPECT_FALSE(saveScreenshot(*context_, "/nonexistent-dir/shot.png").ok());
}

TEST(OffscreenGlCreation, RefusesImpossibleSizes) {
  for (FrameSize size : {FrameSize{0, 10}, FrameSize{10, -1}, FrameSize{100000, 10}}) {
    auto made = OffscreenContext::create(size);
    ASSERT_FALSE(made.ok());
    // A machine without a display refuses too, so the message has to mention the size. There is no
    // skip here: the size must be refused even where no display can be opened.
    EXPECT_NE(made.error().find("size"), std::string::npos);
  }
}

TEST(OffscreenGlCreation, TwoContextsShareTheDisplayAndCloseInAnyOrder) {
  auto first = OffscreenContext::create({8, 8});
  if (!first.ok()) GTEST_SKIP() << "no surfaceless EGL display here (" << first.error() << ")";
  auto second = OffscreenContext::create({4, 4});
  ASSERT_TRUE(second.ok());
  // The older context goes while the younger is in use; if it took the shared display with it, the
  // drawing below would fail.
  first.value().reset();
  auto& still = *second.value();
  // GL calls go to the thread's current context, so the survivor is chosen explicitly.
  still.makeCurrent();
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(still.readFrame().at(3, 3), (Rgba8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace vandrel::engine::gfx
