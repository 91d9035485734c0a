#pragma once

// GlSurface: a GL ES 3 context and the place it shows its pictures: a window, or nothing at
// all (headless, where the device draws into an offscreen screen image).

#include <string>

namespace engine {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    virtual void make_current() = 0;
    // Shows the default framebuffer; does nothing headless.
    virtual void swap() = 0;
    // True when there is no default framebuffer to draw the screen into.
    virtual bool offscreen() const = 0;
    // The drawable size of the window in pixels (0 headless).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::string description() const = 0;

    // True where the context may be taken away and given back empty (a browser's WebGL): a
    // device then keeps what it needs to make its GL objects again.
    virtual bool context_can_be_lost() const { return false; }
    // How many times the context came back empty: a device makes every GL object again when
    // this changes.
    virtual unsigned context_restorations() const { return 0; }
};

}  // namespace engine
