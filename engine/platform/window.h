#pragma once

// Window: an SDL2 window with a GL ES 3 context, for playing on a desktop. Events come to
// a handler as SDL events; the input system turns them into touches and the mouse.

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/detail/context_loss.h"
#include "engine/platform/gl_surface.h"

namespace engine {

struct WindowOptions {
    std::string title = "Game";
    // A phone held upright, scaled to fit a desktop.
    int width = 405;
    int height = 720;
    bool resizable = true;
    // Wait for the display's refresh when showing a frame.
    bool vsync = true;
};

class Window final : public GlSurface {
public:
    // Opens on the display the environment names (WAYLAND_DISPLAY, DISPLAY), or with the video
    // driver SDL_VIDEODRIVER asks for; never falls back to a driver that shows nothing.
    // InvalidOperationError with the reason when no window or context can be made: a named
    // display that cannot be reached is "cannot open a window on display <name> (<reason>)".
    static std::unique_ptr<Window> open(const WindowOptions& options = {});
    ~Window() override;

    void make_current() override;
    void swap() override;
    bool offscreen() const override { return false; }
    int width() const override;
    int height() const override;
    std::string description() const override;
    bool context_can_be_lost() const override { return detail::contexts_can_be_lost(); }
    unsigned context_restorations() const override { return loss_->restorations; }

    // Hands every pending event to the handler; notes a request to close.
    void poll_events(const std::function<void(const SDL_Event&)>& handler);
    bool close_requested() const { return close_requested_; }

private:
    Window(SDL_Window* window, SDL_GLContext context);

    SDL_Window* window_;
    SDL_GLContext context_;
    // Where the platform counts the context's losses (on the heap: its address is handed out).
    std::unique_ptr<detail::ContextLoss> loss_;
    bool close_requested_ = false;
};

}  // namespace engine
