#pragma once

// Turns SDL's mouse and finger events into the engine's input events, in pixels from the
// bottom left of the window's drawable area.

#include <SDL2/SDL.h>

namespace engine {

class Window;

// Returns true when the event was an input event and has been queued.
bool feed_sdl_input(const SDL_Event& event, const Window& window);

}  // namespace engine
