#include <emscripten/emscripten.h>

#include <memory>

#include "engine/platform/main_loop.h"

namespace engine {

namespace {

void call_frame(void* frame) {
    if (!(*static_cast<std::function<bool()>*>(frame))()) emscripten_cancel_main_loop();
}

}  // namespace

void run_main_loop(std::function<bool()> frame) {
    // Kept for as long as the page lives: the browser calls it after this stack is gone.
    auto* kept = new std::function<bool()>(std::move(frame));
    // Once per animation frame (paused by the browser while the page is hidden); never returns.
    emscripten_set_main_loop_arg(call_frame, kept, 0, 1);
}

}  // namespace engine
