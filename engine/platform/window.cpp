#include "engine/platform/window.h"

#include <cstdlib>

#include "engine/core/errors.h"

namespace engine {

namespace {

// The displays the environment names, and the video drivers that show windows on them.
struct NamedDisplays {
    std::string drivers;  // for SDL's driver hint: "wayland,x11"
    std::string names;    // for a person: "wayland-0 or :0"
};

NamedDisplays named_displays() {
    NamedDisplays found;
    auto add = [&](const char* variable, const char* driver) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') return;
        found.drivers += (found.drivers.empty() ? "" : ",") + std::string(driver);
        found.names += (found.names.empty() ? "" : " or ") + std::string(value);
    };
    add("WAYLAND_DISPLAY", "wayland");
    add("DISPLAY", "x11");
    return found;
}

bool shows_nothing(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Left to itself, SDL tries each of its video drivers and settles on the offscreen one when the
// display cannot be reached, and the game plays in a window nobody sees. So unless a driver is
// asked for by name (SDL_VIDEODRIVER), only the drivers of the displays the environment names
// are tried, and a driver that shows nothing is refused.
void start_video() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr && *asked != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw InvalidOperationError(std::string("The video system does not start: ") + SDL_GetError());
        return;
    }
    const NamedDisplays displays = named_displays();
    if (!displays.drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers.c_str());
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const std::string reason = started ? "" : SDL_GetError();
    if (!displays.drivers.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started && !shows_nothing(SDL_GetCurrentVideoDriver())) return;
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("cannot open a window: no display is named (DISPLAY, WAYLAND_DISPLAY)");
    }
    if (displays.names.empty())
        throw InvalidOperationError("The video system does not start: " + reason);
    throw InvalidOperationError("cannot open a window on display " + displays.names + " (" + reason + ")");
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    start_video();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With a stencil the software renderer gives the window the 24-bit depth (and stencil)
    // of GL ES's formats, so a kept backdrop copies to it pixel for pixel; without one its
    // depth is 32-bit, which no GL ES format matches.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("The window cannot be opened: " + reason);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("The window has no OpenGL ES 3 context: " + reason);
    }
    // Some drivers (a virtual X server) refuse a swap interval; the frames then just run free.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::Window(SDL_Window* window, SDL_GLContext context)
    : window_(window), context_(context), loss_(std::make_unique<detail::ContextLoss>()) {
    detail::watch_context_loss(*loss_);
}

Window::~Window() {
    detail::stop_watching_context_loss();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::make_current() {
    // SDL skips the call while it believes this context current, yet a headless context may
    // have been made current since, past SDL: releasing first makes the call happen.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_MakeCurrent(window_, context_);
}
void Window::swap() { SDL_GL_SwapWindow(window_); }

int Window::width() const {
    int w = 0, h = 0;
    // Pixels, not window units: on a display scaled by two, a window 405 units wide can report
    // 810.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::string Window::description() const {
    return std::string("SDL window (") + SDL_GetCurrentVideoDriver() + ")";
}

void Window::poll_events(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Once set, the request stays set. The handler still receives the quit event, and without
        // a handler the queue is emptied all the same.
        if (event.type == SDL_QUIT) close_requested_ = true;
        if (handler) handler(event);
    }
}

}  // namespace engine
