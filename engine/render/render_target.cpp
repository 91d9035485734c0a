/*
 * Checks a target's size and depth bits on construction and keeps one process-wide pointer to the
 * active target, without owning it.
 */
#include "engine/render/render_target.h"

#include "engine/core/errors.h"

namespace engine {

namespace {
RenderTarget* g_active = nullptr;
}  // namespace

RenderTarget::RenderTarget(int width, int height, int depth_bits)
    : width_(width), height_(height), depth_bits_(depth_bits) {
    if (width < 1 || height < 1)
        throw ArgumentError("A render target is at least one pixel wide and high.", "width");
    if (depth_bits != 0 && depth_bits != 16 && depth_bits != 24)
        throw ArgumentError("A render target's depth buffer has 0, 16 or 24 bits.", "depth_bits");
}

RenderTarget::~RenderTarget() {
    // Otherwise active() would return a destroyed target. Null falls back to the screen; a
    // different active target stays.
    if (g_active == this) g_active = nullptr;
}

RenderTarget* RenderTarget::active() { return g_active; }
void RenderTarget::set_active(RenderTarget* target) { g_active = target; }

}  // namespace engine
