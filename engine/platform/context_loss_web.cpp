#include <emscripten/html5.h>

#include "engine/core/log.h"
#include "engine/platform/detail/context_loss.h"

namespace engine::detail {

namespace {

// SDL draws into the page's canvas, #canvas.
constexpr const char* kCanvas = "#canvas";

// Returning true prevents the event's default: only then does the browser restore the context.
EM_BOOL on_lost(int, const void*, void* user) {
    static_cast<ContextLoss*>(user)->lost = true;
    Log::warning("The WebGL context was lost; the game waits for the browser to give it back");
    return EM_TRUE;
}

EM_BOOL on_restored(int, const void*, void* user) {
    auto* loss = static_cast<ContextLoss*>(user);
    loss->lost = false;
    ++loss->restorations;
    Log::info("The WebGL context is back; everything is made again on the GPU");
    return EM_TRUE;
}

}  // namespace

bool contexts_can_be_lost() { return true; }

void watch_context_loss(ContextLoss& loss) {
    emscripten_set_webglcontextlost_callback(kCanvas, &loss, EM_FALSE, on_lost);
    emscripten_set_webglcontextrestored_callback(kCanvas, &loss, EM_FALSE, on_restored);
}

void stop_watching_context_loss() {
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, nullptr);
}

}  // namespace engine::detail
