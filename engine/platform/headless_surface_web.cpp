#include "engine/platform/headless_surface.h"

// The browser has no GL context without a canvas: what would render headless uses the null
// device there.

namespace engine {

std::unique_ptr<GlSurface> make_headless_surface(std::string& error) {
    error = "the browser has no headless GL context";
    return nullptr;
}

}  // namespace engine
