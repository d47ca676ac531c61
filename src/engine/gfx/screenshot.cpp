/*
 * Reads the context's current frame and writes it as a PNG, handing either failure back to the
 * caller.
 */
#include "engine/gfx/screenshot.hpp"

#include "base/log.hpp"
#include "engine/gfx/png.hpp"

namespace vandrel::engine::gfx {

Result<void> saveScreenshot(GlContext& context, const std::string& path) {
  const Image frame = context.readFrame();
  // Checked before writePng so that the user gets the likelier cause, not a file error.
  if (frame.empty()) return fail("the frame has no pixels (the window may be minimised)");
  if (auto written = writePng(path, frame); !written.ok()) return written;
  base::logInfo("gfx", "screenshot " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                           " written to " + path);
  return ok();
}

}  // namespace vandrel::engine::gfx
