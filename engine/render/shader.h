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
//   "UI/Default"        UI quads: texture x vertex colour
//   "UI/ImageGrey"      the same in shades of grey

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, UiDefault, UiGrey };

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
