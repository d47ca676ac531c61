#pragma once
// "--screenshot FILE.png": the frame just drawn, read back and written as PNG. Call it after the
// last frame is drawn and before it is presented.

#include <string>

#include "base/result.hpp"
#include "engine/gfx/gl_context.hpp"

namespace vandrel::engine::gfx {

// Fails with the reason (nothing drawn yet, unwritable path); never throws.
Result<void> saveScreenshot(GlContext& context, const std::string& path);

}  // namespace vandrel::engine::gfx
