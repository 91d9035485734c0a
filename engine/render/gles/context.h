#pragma once

// The GL context a device's resources live in, and the one this thread's GL calls go to.
// Resources are freed by the device that made them, in its context, and only while it
// lives: a mesh may outlive the device (and its context), and another device's context may
// be current when it goes.

#include "engine/platform/gl_surface.h"

namespace engine::gles {

struct Context {
    GlSurface* surface;
};

// Makes `context` current unless it already is. A device switches only when another's is
// current, so in a frame the check costs nothing.
void use(const Context& context);
// After a surface made its context current without the devices knowing (or let it go).
void set_current(const Context* context);

}  // namespace engine::gles
