#pragma once

// A GL ES 3 context with no display and no GPU: EGL's surfaceless platform on Mesa's
// software renderer.

#include <memory>
#include <string>

#include "engine/platform/gl_surface.h"

namespace engine {

// Null, with the reason in `error`, where no such context can be made.
std::unique_ptr<GlSurface> make_headless_surface(std::string& error);

}  // namespace engine
