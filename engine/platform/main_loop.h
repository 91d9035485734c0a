#pragma once

// The frame loop of a program: where the frames come from differs between a loop we own and
// a browser, which calls the page once per animation frame and must never be blocked.

#include <functional>

namespace engine {

// Calls `frame` once per frame until it returns false. A loop of our own returns then. In the
// browser this returns only to the browser: the frames go on after the caller's stack is gone,
// so whatever `frame` uses must live on the heap (and `frame`'s false stops the frames).
void run_main_loop(std::function<bool()> frame);

}  // namespace engine
