/*
 * Resolves shader names to registered shaders and answers property reads in two steps: the
 * material's own maps first, then the shader's defaults. The material holds a pointer to the
 * registered shader, which it does not own. Setters write to the material's maps alone, so
 * materials that use one shader do not change each other's values.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/errors.h"

namespace engine {

namespace {

const Shader& shader_named(std::string_view name) {
    const Shader* shader = Shader::find(name);
    if (shader == nullptr)
        throw ArgumentError("There is no shader named \"" + std::string(name) + "\".", "shader_name");
    return *shader;
}

}  // namespace

Material::Material(std::string_view shader_name) : shader_(&shader_named(shader_name)) {}

// The lookup throws before the assignment, so an unknown name leaves the old shader in place.
// Values set earlier stay and apply under the same names.
void Material::set_shader(std::string_view shader_name) { shader_ = &shader_named(shader_name); }

void Material::set_float(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}

// With "Standard", "_Glossiness" reads 0.5 until set_float overrides it; a name in neither map
// reads 0.
float Material::get_float(std::string_view property) const {
    if (auto it = floats_.find(property); it != floats_.end()) return it->second;
    if (auto it = shader_->floats.find(property); it != shader_->floats.end()) return it->second;
    return 0.0f;
}

void Material::set_color(std::string_view property, Color value) {
    colors_.insert_or_assign(std::string(property), value);
}

Color Material::get_color(std::string_view property) const {
    if (auto it = colors_.find(property); it != colors_.end()) return it->second;
    if (auto it = shader_->colors.find(property); it != shader_->colors.end()) return it->second;
    return Color::black();
}

void Material::set_texture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_.insert_or_assign(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::get_texture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// A texture set to null still counts, because its key is in the map.
bool Material::has_property(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) ||
           textures_.contains(property) || shader_->floats.contains(property) ||
           shader_->colors.contains(property) ||
           std::find(shader_->textures.begin(), shader_->textures.end(), property) !=
               shader_->textures.end();
}

}  // namespace engine
