/*
 * Makes an OpenGL 3.3 core context with no window or surface and draws into a framebuffer object
 * instead. Creation goes step by step from the shared EGL display to a config, a context and the
 * framebuffer, and any failure comes back as a Result with its reason. GL calls act on whichever
 * context is current on the thread, so creation makes the context current before the framebuffer
 * is built, and the destructor does the same before deleting it.
 */
#include "engine/gfx/offscreen_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/log.hpp"

namespace vandrel::engine::gfx {

// The surfaceless display, initialised once and kept until the process ends. EGL hands out the
// same display to every caller, so contexts could not own it separately anyway; and terminating it
// unloads Mesa's driver, which leaves allocations behind that leak checkers then report.
class EglDisplay {
 public:
  // Returns the one display of the process, opening it on the first call. The mutex covers the
  // whole set-up, so two threads cannot both initialise it. Nothing is stored on failure, so a
  // later call tries again from the start.
  static Result<std::shared_ptr<EglDisplay>> acquire() {
    static std::mutex mutex;
    static std::shared_ptr<EglDisplay> shared;
    std::lock_guard lock(mutex);
    if (shared) return shared;

    // Asking without a display gives the client extensions. An EGL that lacks this query returns
    // null, hence the test before strstr.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
      return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    // An extension function has to be fetched at run time. eglGetProcAddress may return a pointer
    // even for something unsupported, so the extension string above is the real test and the null
    // check only backs it up.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
      return fail("cannot initialise the surfaceless EGL display (error " + hex(eglGetError()) + ")");
    // Unlike the first query, this one needs an initialised display. The extension is what allows
    // EGL_NO_SURFACE together with a real context in eglMakeCurrent.
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context"))
      return fail("EGL cannot make a context current without a surface");
    shared = std::make_shared<EglDisplay>(display);
    return shared;
  }

  // Public because std::make_shared constructs the object from outside the class.
  explicit EglDisplay(EGLDisplay display) : display_(display) {}
  EglDisplay(const EglDisplay&) = delete;
  EglDisplay& operator=(const EglDisplay&) = delete;
  EGLDisplay get() const { return display_; }

  // Writes at least four digits, so 12291 becomes "0x3003". Even eight digits with the prefix and
  // the terminator fit the 16 bytes. It also formats the GL framebuffer status.
  static std::string hex(EGLint code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
    return text;
  }

 private:
  EGLDisplay display_;
};

namespace {

// Mesa lists 10-10-10-2 configs first; read-back and PNGs want exactly 8 bits a channel.
Result<EGLConfig> chooseRgba8Config(EGLDisplay display) {
  // EGL treats the colour sizes as minimums, so 10-bit configs pass this filter too. The surface
  // type has to be written out as 0, because leaving it away means EGL_WINDOW_BIT, which a
  // surfaceless display may not offer.
  const EGLint wanted[] = {EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,
                           EGL_CONFORMANT,
                           EGL_OPENGL_BIT,
                           EGL_SURFACE_TYPE,
                           0,  // no surface: drawing goes to a framebuffer object
                           EGL_NONE};
  EGLint count = 0;
  // The first call only asks for the number of matches. No match still counts as success in EGL,
  // so a count of 0 is tested separately.
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count == 0)
    return fail("no EGL config for desktop OpenGL");
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  eglChooseConfig(display, wanted, configs.data(), count, &count);
  for (EGLConfig config : configs) {
    EGLint r = 0, g = 0, b = 0, a = 0;
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &a);
    // The exact match the filter cannot express: a 10-10-10-2 config is passed over here and the
    // first 8-8-8-8 one wins.
    if (r == 8 && g == 8 && b == 8 && a == 8) return config;
  }
  return fail("no EGL config with 8 bits per channel");
}

}  // namespace

Result<std::unique_ptr<OffscreenContext>> OffscreenContext::create(FrameSize size) {
  // Refused before any EGL work. Both ends are allowed: 1 and 16384 pass, 0 and 16385 do not.
  if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384)
    return fail("offscreen frame size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                " is outside 1-16384");
  auto acquired = EglDisplay::acquire();
  if (!acquired.ok()) return fail(acquired.error());
  auto display = std::move(acquired).value();

  auto chosen = chooseRgba8Config(display->get());
  if (!chosen.ok()) return fail(chosen.error());
  // The bound API is per-thread state and starts as OpenGL ES, so it must be set before
  // eglCreateContext for the context to be desktop OpenGL.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display->get(), chosen.value(), EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT)
    return fail("cannot create an OpenGL 3.3 core context (EGL error " + EglDisplay::hex(eglGetError()) +
                ")");
  // Surfaceless: no surface at all, the framebuffer object is the only target.
  if (!eglMakeCurrent(display->get(), EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // No object owns the context yet, so it is destroyed by hand. From make_unique onwards the
    // destructor does this, also when makeFramebuffer fails.
    eglDestroyContext(display->get(), context);
    return fail("cannot make the surfaceless context current (EGL error " + EglDisplay::hex(eglGetError()) +
                ")");
  }

  auto made = std::make_unique<OffscreenContext>(std::move(display), context, size);
  if (auto framebuffer = made->makeFramebuffer(); !framebuffer.ok()) return fail(framebuffer.error());
  base::logInfo("gfx", "offscreen " + made->description() + ", " + std::to_string(size.width) + "x" +
                           std::to_string(size.height));
  return made;
}

OffscreenContext::OffscreenContext(std::shared_ptr<EglDisplay> display, void* context, FrameSize size)
    : display_(std::move(display)), context_(context), size_(size) {}

OffscreenContext::~OffscreenContext() {
  // The deletes below act on the current context, which may by now be another one. The handles are
  // reset here because the members' own destructors would run only after the context is gone.
  makeCurrent();
  framebuffer_.reset();
  depth_.reset();
  colour_.reset();
  // Released first, since EGL puts off destroying a context while it is current. The calling
  // thread is left with no current context.
  eglMakeCurrent(display_->get(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_->get(), context_);
}

// Needs the context to be current. Each name goes into its owning wrapper as soon as it is
// generated, so an early return leaks nothing; name is then reused, which is why the attachments
// are taken from colour_ and depth_.
Result<void> OffscreenContext::makeFramebuffer() {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  colour_ = GlRenderbuffer(name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.width, size_.height);
  glGenRenderbuffers(1, &name);
  depth_ = GlRenderbuffer(name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.width, size_.height);
  glGenFramebuffers(1, &name);
  framebuffer_ = GlFramebuffer(name);
  glBindFramebuffer(GL_FRAMEBUFFER, name);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    return fail("the offscreen framebuffer is incomplete (" + EglDisplay::hex(static_cast<EGLint>(status)) +
                ")");
  glViewport(0, 0, size_.width, size_.height);
  // GL keeps its error flags until they are read, so this single check covers all the calls above,
  // such as storage that could not be allocated.
  if (std::string error = takeGlError(); !error.empty())
    return fail("GL errors while making the framebuffer: " + error);
  return ok();
}

void OffscreenContext::makeCurrent() {
  eglMakeCurrent(display_->get(), EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  bindFrameTarget();
}

void OffscreenContext::bindFrameTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  // Set along with the binding because the viewport belongs to the context, not the framebuffer:
  // drawing into a target of another size would otherwise leave its viewport behind.
  glViewport(0, 0, size_.width, size_.height);
}

Image OffscreenContext::readFrame() {
  // Binds for reading only, so the caller's draw target stays as it was, and the read comes from
  // the offscreen frame even if another framebuffer was bound.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
  glFinish();
  return readFramebuffer(size_);
}

}  // namespace vandrel::engine::gfx
