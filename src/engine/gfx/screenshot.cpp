#include "engine/gfx/screenshot.hpp"

#include "base/log.hpp"
#include "engine/gfx/png.hpp"

namespace vandrel::engine::gfx {

bool saveScreenshot(GlContext& context, const std::string& path, std::string& error) {
  const Image frame = context.readFrame();
  if (frame.empty()) {
    error = "the frame has no pixels (the window may be minimised)";
    return false;
  }
  if (!writePng(path, frame, error)) return false;
  platform::logInfo("gfx", "screenshot " + std::to_string(frame.width()) + "x" +
                               std::to_string(frame.height()) + " written to " + path);
  return true;
}

}  // namespace vandrel::engine::gfx
