/*
 * Desktop side: watching does nothing, so a ContextLoss keeps its initial values.
 */
#include "engine/platform/detail/context_loss.h"

namespace engine::detail {

bool contexts_can_be_lost() { return false; }
void watch_context_loss(ContextLoss&) {}
void stop_watching_context_loss() {}

}  // namespace engine::detail
