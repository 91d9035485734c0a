/*
 * Opens an SDL window with a GL ES 3 context, shows its frames and passes on its events. Opening
 * takes the video subsystem, the window and the context in that order; a later failure gives back
 * what was taken, and the destructor releases them in reverse. The window must outlive its
 * context, and both need the subsystem.
 */
#include "engine/platform/window.h"

#include "engine/core/errors.h"

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw InvalidOperationError(std::string("The video system does not start: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) {
        // The reason is copied before the cleanup, whose own SDL calls may replace the error text.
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
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::~Window() {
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
