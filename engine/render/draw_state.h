#pragma once

// DrawState: everything a device needs to draw one mesh or one batch of UI triangles, as
// plain values. The renderer resolves a material into it (draw_state_for); a device applies
// it and knows no material or property names. A look is a program kind with the uniforms
// it reads: adding one means a kind here, its GLSL, and a shader whose resolver fills them.

#include <array>
#include <cstdint>

#include "engine/math/color.h"

namespace engine {

class Material;
class Texture;

// The device's programs. Each is built with and without a texture sample.
enum class ProgramKind : std::uint8_t {
    Lit,        // one directional light, the ambient light and a highlight
    LitMetal,   // Lit, and the room mirrored by metals
    Unlit,      // texture x colour x vertex colour
    UnlitGrey,  // Unlit in shades of grey
    // Glazed ceramic: the colours richer under the glass, a sharp highlight of the light, the
    // room mirrored more towards grazing angles. params: saturation gain, brightness gain,
    // highlight strength, reflection strength.
    Glazed,
    // A soft round spot across the mesh's uv square: colour x alpha, full inside the radius
    // params.x of the square's half-width, fading to nothing at its edge (contact shadows,
    // glows).
    SoftSpot,
};
inline constexpr int kProgramKindCount = 6;

enum class BlendMode : std::uint8_t {
    Opaque,  // replaces what is there
    Alpha,   // over what is there by the source's alpha
    Add,     // light added to what is there, by the source's alpha
};

enum class CullMode : std::uint8_t { Back, None };

struct DrawState {
    ProgramKind program = ProgramKind::Unlit;
    // Sampled by the textured form of the program; null draws the untextured form.
    const Texture* texture = nullptr;
    Color color = Color::white();
    float metallic = 0.0f;
    float glossiness = 0.0f;  // 0 (matte) to 1 (mirror-like): the highlight's sharpness
    // The program kind's own values; what each component means is the kind's business.
    std::array<float, 4> params{};
    BlendMode blend = BlendMode::Opaque;
    bool depth_test = true;
    bool depth_write = true;
    CullMode cull = CullMode::Back;

    bool operator==(const DrawState&) const = default;
};

// A mesh's material resolved for drawing (what its shader's kind and properties mean).
DrawState draw_state_for(const Material& material);
// The UI's: the material's colour times `tint`, `texture` (white where null), blended over
// what is there, no depth, either side shown (UI may be mirrored).
DrawState ui_draw_state_for(const Material& material, const Texture* texture, Color tint);

}  // namespace engine
