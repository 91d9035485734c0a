#pragma once

// A window's GL context taken away and given back. Only a browser does that (its WebGL
// context, when the GPU resets or the system wants the memory back): there the loss is let to
// end (its default prevented, or the browser never gives the context back) and each return is
// counted, so that a device can make its GL objects again. On the desktop a context stays.

namespace engine::detail {

struct ContextLoss {
    bool lost = false;
    unsigned restorations = 0;  // times the context came back
};

// Whether this platform may take a context away at all.
bool contexts_can_be_lost();
// Counts the page canvas's losses and returns into `loss` until stop_watching_context_loss.
void watch_context_loss(ContextLoss& loss);
void stop_watching_context_loss();

}  // namespace engine::detail
