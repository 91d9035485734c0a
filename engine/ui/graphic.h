#pragma once

// Graphic: something the UI draws — an image, a text. Its mesh is rebuilt when marked dirty
// (its vertices or its material): the graphic fills a UiVertexBuilder, then every enabled
// MeshEffect on the object rewrites what it finds there, before the graphic is drawn.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/ui_vertex.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_vertex_builder.h"

namespace engine {

class Texture;

class Graphic : public Component {
public:
    using RequiredComponents = Requires<UiRect>;

    Color color() const { return color_; }
    void set_color(Color color);
    // A custom material, or null for the UI's default one.
    std::shared_ptr<Material> material() const { return material_; }
    void set_material(std::shared_ptr<Material> material);
    // The material the graphic draws with: its own, or the default.
    const Material& material_for_drawing() const;
    // Whether the pointer can hit it.
    bool raycast_target = true;
    // A colour the graphic's controls multiply it by (a button's tint); not part of its mesh.
    Color tint() const { return tint_; }
    void set_tint(Color tint) { tint_ = tint; }

    void set_vertices_dirty() { vertices_dirty_ = true; }
    void set_material_dirty() { material_dirty_ = true; }
    bool dirty() const { return vertices_dirty_ || material_dirty_; }

    // The triangles in local space, rebuilt first when dirty.
    const std::vector<UiVertex>& mesh();
    // The texture it draws with (null: white).
    virtual const Texture* main_texture() const { return nullptr; }
    // Whether a world point on it takes the pointer (an image may test its pixels' alpha).
    virtual bool hit(Vector2 world_point) const;

    UiRect& rect() const;

protected:
    virtual void on_populate_mesh(UiVertexBuilder& builder) = 0;
    void on_enable() override { set_vertices_dirty(); }
    // The graphic's colour as vertex colour.
    Color32 vertex_color() const { return Color32(color_); }

private:
    void rebuild();

    Color color_ = Color::white();
    Color tint_ = Color::white();
    std::shared_ptr<Material> material_;
    bool vertices_dirty_ = true;
    bool material_dirty_ = true;
    std::vector<UiVertex> mesh_;
    UiVertexBuilder builder_;
};

// A component that rewrites the vertices of the graphic on its object each time that graphic
// rebuilds its mesh. Turning it on or off marks the graphic dirty.
class MeshEffect : public Component {
public:
    virtual void modify_mesh(UiVertexBuilder& builder) = 0;
    // Enabled, and its object active.
    bool is_active() const { return active_and_enabled(); }

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
