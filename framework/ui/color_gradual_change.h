#pragma once

// ColorGradualChange: paints the UI graphic on its object (a text, an image) with a vertical
// gradient from _buttomColor at its lowest vertex to _topColor at its highest, whenever the
// graphic rebuilds its mesh. The gradient spans the whole graphic (every line of a text
// together) and replaces the vertex colours outright, the graphic's own colour included.
// The object must carry a graphic; the effect has nothing to colour otherwise.

#include <vector>

#include "engine/math/color.h"
#include "engine/render/ui_vertex.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_vertex_builder.h"
#include "framework/ui/editor_meta.h"

class ColorGradualChange : public engine::MeshEffect {
public:
    // Set in the editor.
    engine::Color _topColor = engine::Color::white();
    engine::Color _buttomColor = engine::Color::white();
    // Added to every vertex's place in the gradient (0 bottom, 1 top) before it is clamped.
    float _colorScale = 0.0f;

    static constexpr GameUtils::UI::EditorField kEditorFields[] = {
        {.field = "_colorScale", .range = GameUtils::UI::EditorRange{-1.0f, 1.0f}},
    };

    void ModifyMesh(engine::UiVertexBuilder& vh);
    void modify_mesh(engine::UiVertexBuilder& builder) override { ModifyMesh(builder); }

private:
    void ModifyVertices(std::vector<engine::UiVertex>& vList) const;
};
