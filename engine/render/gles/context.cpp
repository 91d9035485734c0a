#include "engine/render/gles/context.h"

namespace engine::gles {

namespace {
// The context this thread's GL calls go to, as a device last made it current.
thread_local const Context* t_current = nullptr;
}  // namespace

void use(const Context& context) {
    if (t_current == &context) return;
    context.surface->make_current();
    t_current = &context;
}

void set_current(const Context* context) { t_current = context; }

}  // namespace engine::gles
