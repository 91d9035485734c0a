/*
 * Runs frames back to back on the caller's stack; any pacing must come from `frame`.
 */
#include "engine/platform/main_loop.h"

namespace engine {

void run_main_loop(std::function<bool()> frame) {
    while (frame()) {
    }
}

}  // namespace engine
