#pragma once

// The fixed-function state of a draw (blending, depth, culling) as GL is told it, and the
// clip space GL wants: depth from -1 to 1 where the renderer's projections give 0 to 1.

#include "engine/math/matrix4x4.h"
#include "engine/render/draw_state.h"

namespace engine::gles {

// The state every draw starts from: a later slot drawn on the same surface lies over the
// earlier one (depth "less or equal"), triangles wound clockwise face their front.
void set_initial_state();
void apply_render_state(const DrawState& state);
// `projection` with depth 0..1 mapped onto GL's -1..1.
Matrix4x4 gl_clip_space(const Matrix4x4& projection);

}  // namespace engine::gles
