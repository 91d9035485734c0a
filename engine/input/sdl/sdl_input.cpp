#include "engine/input/sdl/sdl_input.h"

#include "engine/input/input.h"
#include "engine/platform/window.h"

namespace engine {

namespace {

// SDL counts window points from the top left; the drawable area may have more pixels
// than the window has points (a high-density display).
Vector2 from_window_point(const Window& window, int x, int y, SDL_Window* sdl_window) {
    int points_w = 1, points_h = 1;
    SDL_GetWindowSize(sdl_window, &points_w, &points_h);
    float sx = static_cast<float>(window.width()) / static_cast<float>(points_w);
    float sy = static_cast<float>(window.height()) / static_cast<float>(points_h);
    return {static_cast<float>(x) * sx, static_cast<float>(window.height()) - static_cast<float>(y) * sy};
}

int button_index(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

bool feed_sdl_input(const SDL_Event& event, const Window& window) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            // A finger's echo moves the pointer too (as on a phone, it stays where the
            // finger was), but its button echoes are dropped: the finger itself presses.
            SDL_Window* w = SDL_GetWindowFromID(event.motion.windowID);
            Input::inject_mouse_move(from_window_point(window, event.motion.x, event.motion.y, w));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            int button = button_index(event.button.button);
            if (button < 0) return false;
            SDL_Window* w = SDL_GetWindowFromID(event.button.windowID);
            Input::inject_mouse_move(from_window_point(window, event.button.x, event.button.y, w));
            Input::inject_mouse_button(button, event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vector2 position(event.tfinger.x * static_cast<float>(window.width()),
                             (1.0f - event.tfinger.y) * static_cast<float>(window.height()));
            TouchPhase phase = event.type == SDL_FINGERDOWN  ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
            Input::inject_touch(static_cast<int>(event.tfinger.fingerId), position, phase);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
