#pragma once

#include <memory>

#include "engine/platform/gl_surface.h"
#include "engine/render/graphics_device.h"

namespace engine {

// The GL ES 3 device on a surface whose context is made current here. Headless, the screen
// is an offscreen image of width x height; in a window it is the window.
std::unique_ptr<GraphicsDevice> make_gles_device(std::unique_ptr<GlSurface> surface, int width,
                                                 int height);

}  // namespace engine
