#pragma once
// A GL context with no window and no X server: EGL on Mesa's surfaceless platform, drawing into
// an RGBA8 framebuffer object. The headless runner and render tests use it for screenshots.

#include <memory>
#include <string>

#include "base/result.hpp"
#include "engine/gfx/gl_context.hpp"
#include "engine/gfx/gl_objects.hpp"

namespace vandrel::engine::gfx {

class EglDisplay;

class OffscreenContext final : public GlContext {
 public:
  // The context, current on this thread, or why none could be made (no EGL, no surfaceless
  // platform, no 3.3 core context, an incomplete framebuffer).
  static Result<std::unique_ptr<OffscreenContext>> create(FrameSize size);

  // Use create(); public only so that it can be made with make_unique.
  OffscreenContext(std::shared_ptr<EglDisplay> display, void* context, FrameSize size);
  ~OffscreenContext() override;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void makeCurrent() override;
  void bindFrameTarget() override;
  FrameSize frameSize() const override { return size_; }
  void present() override {}
  Image readFrame() override;

 private:
  Result<void> makeFramebuffer();

  std::shared_ptr<EglDisplay> display_;
  void* context_ = nullptr;  // EGLContext
  FrameSize size_;
  // GL objects after the EGL context, so they go first; the destructor makes the context current.
  GlRenderbuffer colour_;
  GlRenderbuffer depth_;
  GlFramebuffer framebuffer_;
};

}  // namespace vandrel::engine::gfx
