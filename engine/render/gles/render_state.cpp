/*
 * Translates a draw state into GL's blend, depth and cull switches, and converts projections to
 * GL's depth range.
 */
#include "engine/render/gles/render_state.h"

#include "engine/render/gles/gl.h"

namespace engine::gles {

void set_initial_state() {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
}

void apply_render_state(const DrawState& state) {
    switch (state.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75,
            // where the colour factors would leave 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Add:
            glEnable(GL_BLEND);
            // The target's alpha stays as it was; only colour is added.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    if (state.depth_test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // The mask also governs depth clears, so a clear after a draw without depth writes must turn
    // it on first.
    glDepthMask(state.depth_write ? GL_TRUE : GL_FALSE);
    if (state.cull == CullMode::Back)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

Matrix4x4 gl_clip_space(const Matrix4x4& projection) {
    // Row by row, D * projection with D taking z to 2z - w: x, y and w stay exactly as given.
    Matrix4x4 result = projection;
    // With w = 1, z of 0, 0.5 and 1 becomes -1, 0 and 1.
    for (int column = 0; column < 4; ++column)
        result(2, column) = 2.0f * projection(2, column) - projection(3, column);
    return result;
}

}  // namespace engine::gles
