#pragma once

// Material: a shader and the values of its properties. Renderers share materials; a copy
// is independent of the original.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/shader.h"

namespace engine {

class Texture;

class Material {
public:
    // ArgumentError for a shader name that is not registered.
    explicit Material(std::string_view shader_name);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    const Shader& shader() const { return *shader_; }
    void set_shader(std::string_view shader_name);

    // A property never set reads as the shader's default, or 0 / black / none.
    void set_float(std::string_view property, float value);
    float get_float(std::string_view property) const;
    void set_color(std::string_view property, Color value);
    Color get_color(std::string_view property) const;
    void set_texture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> get_texture(std::string_view property) const;
    // Set on this material, or known to its shader.
    bool has_property(std::string_view property) const;

    // The usual ones: "_Color" and "_MainTex".
    Color color() const { return get_color("_Color"); }
    void set_color(Color value) { set_color("_Color", value); }
    std::shared_ptr<Texture> main_texture() const { return get_texture("_MainTex"); }
    void set_main_texture(std::shared_ptr<Texture> texture) {
        set_texture("_MainTex", std::move(texture));
    }

private:
    const Shader* shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
