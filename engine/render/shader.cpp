/*
 * Keeps one table of shaders by name for the whole process, filled with the built-in ones the
 * first time either Shader::find or Shader::add reaches it. Both go through registry(), so a
 * shader added early still lands beside the built-in ones and can replace one of them. The table
 * owns each Shader on the heap: a pointer from find stays good while other names are added, but
 * ends when add replaces that same name.
 */
#include "engine/render/shader.h"

#include <memory>
#include <mutex>

namespace engine {

namespace {

// The static's initialiser runs once, on the first call. The map is never deleted, so shaders can
// still be looked up while other statics are being destroyed at exit.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& registry() {
    static auto* shaders = [] {
        auto* table = new std::map<std::string, std::unique_ptr<Shader>, std::less<>>();
        auto lit = [](std::string name, bool transparent) {
            Shader s{std::move(name), ShaderKind::Lit, transparent, {}, {}, {"_MainTex"}};
            s.floats = {{"_Metallic", 0.0f}, {"_GlossMapScale", 1.0f}, {"_Glossiness", 0.5f}};
            s.colors = {{"_Color", Color::white()}};
            return s;
        };
        std::vector<Shader> built_in = {
            lit("Standard", false),
            lit("Transparent/Diffuse", true),
            Shader{"Unlit/Texture",
                   ShaderKind::Unlit,
                   false,
                   {},
                   {{"_Color", Color::white()}},
                   {"_MainTex"}},
            Shader{"Unlit/Color", ShaderKind::Unlit, false, {}, {{"_Color", Color::white()}}, {}},
            Shader{"Unlit/Transparent",
                   ShaderKind::Unlit,
                   true,
                   {},
                   {{"_Color", Color::white()}},
                   {"_MainTex"}},
            Shader{"Ceramic/Glaze",
                   ShaderKind::Glaze,
                   false,
                   {{"_Glossiness", 0.75f},
                    {"_Saturation", 0.45f},
                    {"_Brightness", 0.12f},
                    {"_Highlight", 1.0f},
                    {"_Reflection", 0.6f}},
                   {{"_Color", Color::white()}},
                   {"_MainTex"}},
            Shader{"Effects/SoftShadow",
                   ShaderKind::SoftSpot,
                   true,
                   {{"_Inner", 0.5f}},
                   {{"_Color", Color(0.0f, 0.0f, 0.0f, 0.5f)}},
                   {}},
            Shader{"Effects/SoftGlow",
                   ShaderKind::SoftSpot,
                   true,
                   {{"_Inner", 0.0f}, {"_Additive", 1.0f}},
                   {{"_Color", Color(1.0f, 0.55f, 0.2f, 0.5f)}},
                   {}},
            Shader{"UI/Default",
                   ShaderKind::UiDefault,
                   true,
                   {},
                   {{"_Color", Color::white()}},
                   {"_MainTex"}},
            Shader{"UI/ImageGrey",
                   ShaderKind::UiGrey,
                   true,
                   {},
                   {{"_Color", Color::white()}},
                   {"_MainTex"}},
        };
        // The key is copied before the shader is moved from, as the move may empty its name.
        // emplace keeps the first entry if two share a name, unlike Shader::add.
        for (Shader& s : built_in) {
            std::string key = s.name;
            table->emplace(std::move(key), std::make_unique<Shader>(std::move(s)));
        }
        return table;
    }();
    return *shaders;
}

}  // namespace

const Shader* Shader::find(std::string_view name) {
    auto& table = registry();
    // std::less<> lets the string_view be compared with the keys directly, without building a
    // std::string.
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

void Shader::add(Shader shader) {
    std::string key = shader.name;
    // A new name gets a null entry that is then filled; for a known name the assignment destroys
    // the old Shader.
    registry()[key] = std::make_unique<Shader>(std::move(shader));
}

}  // namespace engine
