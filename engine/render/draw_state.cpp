/*
 * Turns a material's named properties into the plain values a device draws with. draw_state_for()
 * picks the program by the shader's kind, fills in that kind's values, then settles blending for
 * transparent shaders. ui_draw_state_for() is the shorter path for the UI, where texture and tint
 * come from the caller and depth plays no part.
 */
#include "engine/render/draw_state.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

DrawState draw_state_for(const Material& material) {
    const Shader& shader = material.shader();
    DrawState state;
    // A bare pointer: the state does not keep the texture alive, so it must not outlast the
    // texture's owner.
    state.texture = material.get_texture("_MainTex").get();
    state.color = material.get_color("_Color");
    switch (shader.kind) {
        case ShaderKind::Lit:
            // The glossiness product below is held to 0 to 1: 0.8 with a scale of 1.5 makes 1.2,
            // which becomes 1.
            state.metallic = material.get_float("_Metallic");
            state.glossiness =
                std::clamp(material.get_float("_Glossiness") * material.get_float("_GlossMapScale"),
                           0.0f, 1.0f);
            // The software renderer runs both sides of a branch: metals' extra work is a
            // program of its own.
            state.program = state.metallic > 0.0f ? ProgramKind::LitMetal : ProgramKind::Lit;
            break;
        case ShaderKind::Unlit:
        case ShaderKind::UiDefault:
            state.program = ProgramKind::Unlit;
            break;
        case ShaderKind::UiGrey:
            state.program = ProgramKind::UnlitGrey;
            break;
        case ShaderKind::Glaze:
            state.program = ProgramKind::Glazed;
            state.glossiness = std::clamp(material.get_float("_Glossiness"), 0.0f, 1.0f);
            state.params = {material.get_float("_Saturation"), material.get_float("_Brightness"),
                            material.get_float("_Highlight"), material.get_float("_Reflection")};
            break;
        case ShaderKind::SoftSpot:
            state.program = ProgramKind::SoftSpot;
            state.params = {material.get_float("_Inner"), 0.0f, 0.0f, 0.0f};
            state.cull = CullMode::None;  // a spot lies flat: seen from either side
            break;
    }
    // Comes after the switch and applies to whichever kind was chosen; an opaque shader keeps
    // DrawState's defaults, and its _Additive is not read.
    if (shader.transparent) {
        state.blend = material.get_float("_Additive") > 0.0f ? BlendMode::Add : BlendMode::Alpha;
        state.depth_write = false;  // what lies behind still shows through what is drawn later
    }
    return state;
}

DrawState ui_draw_state_for(const Material& material, const Texture* texture, Color tint) {
    DrawState state;
    state.program =
        material.shader().kind == ShaderKind::UiGrey ? ProgramKind::UnlitGrey : ProgramKind::Unlit;
    state.texture = texture;
    state.color = material.get_color("_Color") * tint;
    state.blend = BlendMode::Alpha;
    // Without depth, the order of drawing alone decides what covers what.
    state.depth_test = false;
    state.depth_write = false;
    state.cull = CullMode::None;
    return state;
}

}  // namespace engine
