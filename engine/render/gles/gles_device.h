#pragma once

#include <memory>

#include "engine/platform/gl_surface.h"
#include "engine/render/graphics_device.h"

namespace engine {

// The GL ES 3 device on a surface whose context is made current here. Headless, the screen
// is an offscreen image of width x height; in a window it is the window.
std::unique_ptr<GraphicsDevice> make_gles_device(std::unique_ptr<GlSurface> surface, int width,
                                                 int height);

// The GL ES device on a headless context of its own (EGL surfaceless), or null, with the
// reason in the log, when none can be made (always in the browser, which has no headless
// context).
std::unique_ptr<GraphicsDevice> make_headless_device(int width, int height);

// Makes render systems that must draw before they were given a device draw with
// make_headless_device (see set_headless_device_maker).
void use_gles_when_headless();

}  // namespace engine
