#pragma once
// "--screenshot FILE.png": the frame just drawn, read back and written as PNG. Call it after the
// last frame is drawn and before it is presented.

#include <string>

#include "engine/gfx/gl_context.hpp"

namespace vandrel::engine::gfx {

// False with the reason in error (nothing drawn yet, unwritable path); never throws.
bool saveScreenshot(GlContext& context, const std::string& path, std::string& error);

}  // namespace vandrel::engine::gfx
