#pragma once

// Shader: how a material is drawn, found by name. The device has a program for each kind;
// a shader names its kind, whether it blends, and the properties it reads with their
// defaults.
//
// Built in:
//   "Standard"          lit: _MainTex x _Color, diffuse and specular from the lights,
//                       _Metallic (0) and _GlossMapScale (1) shape the highlight
//   "Unlit/Texture"     _MainTex x _Color, no lighting
//   "Unlit/Color"       _Color
//   "Unlit/Transparent" _MainTex x _Color, no lighting, blended by alpha over what is drawn
//   "Transparent/Diffuse"  lit like Standard, blended by alpha
//   "Ceramic/Glaze"     glazed ceramic over _MainTex x _Color: _Glossiness (0.75) shapes the
//                       highlight, _Saturation (0.45) and _Brightness (0.12) how much
//                       richer the colours read under the glaze, _Highlight (1) and
//                       _Reflection (0.6) how strongly the light and the room show in it
//   "Effects/SoftShadow"  a soft round spot of _Color across the mesh's uv square, blended
//                       by alpha, dark inside _Inner (0.5) of its half-width and fading
//                       out to its edge: contact shadows
//   "Effects/SoftGlow"  the same spot added as light: glows
//   "UI/Default"        UI quads: texture x vertex colour
//   "UI/ImageGrey"      the same in shades of grey

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, UiDefault, UiGrey, Glaze, SoftSpot };

struct Shader {
    std::string name;
    ShaderKind kind = ShaderKind::Lit;
    bool transparent = false;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    // Texture properties, each drawn white where none is set.
    std::vector<std::string> textures;

    // A registered shader, or null.
    static const Shader* find(std::string_view name);
    // Adds or replaces a shader by name.
    static void add(Shader shader);
};

}  // namespace engine
