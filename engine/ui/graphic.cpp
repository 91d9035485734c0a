/*
 * Holds a UI element's colour and material and builds its mesh lazily. Changes only mark it dirty;
 * mesh() rebuilds when needed, letting the graphic fill the builder and the active effects alter
 * it before the triangles are stored.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"

namespace engine {

void Graphic::set_color(Color color) {
    if (color == color_) return;
    color_ = color;
    set_vertices_dirty();
}

void Graphic::set_material(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    set_material_dirty();
}

const Material& Graphic::material_for_drawing() const {
    static const Material default_ui("UI/Default");
    return material_ ? *material_ : default_ui;
}

UiRect& Graphic::rect() const {
    return *scene_object().get_component<UiRect>();
}

const std::vector<UiVertex>& Graphic::mesh() {
    // Checked before dirty(), so a resized rectangle gets a new mesh in this same call.
    if (rect().take_size_changed()) vertices_dirty_ = true;
    if (dirty()) rebuild();
    return mesh_;
}

void Graphic::rebuild() {
    builder_.clear();
    on_populate_mesh(builder_);
    // Each effect works on what the ones before it left in the builder, so their order matters.
    for (MeshEffect* effect : scene_object().get_components<MeshEffect>())
        if (effect->is_active()) effect->modify_mesh(builder_);
    builder_.get_triangle_list(mesh_);
    vertices_dirty_ = false;
    material_dirty_ = false;
}

bool Graphic::hit(Vector2 world_point) const {
    return rect().contains_world_point(world_point);
}

void MeshEffect::on_enable() {
    // The stored mesh was built without this effect, so it has to be rebuilt.
    if (auto* graphic = get_component<Graphic>()) graphic->set_vertices_dirty();
}

void MeshEffect::on_disable() {
    if (auto* graphic = get_component<Graphic>()) graphic->set_vertices_dirty();
}

}  // namespace engine
