#pragma once

// UiVertexBuilder: collects a graphic's mesh while it is rebuilt; mesh effects read it as a
// triangle list, clear it and add their rewritten list back.

#include <vector>

#include "engine/render/ui_vertex.h"

namespace engine {

class UiVertexBuilder {
public:
    // Three vertices a triangle; a quad's two triangles share two corners, each repeated.
    void get_triangle_list(std::vector<UiVertex>& out) const { out = triangles_; }
    void add_triangle_list(const std::vector<UiVertex>& triangles) {
        triangles_.insert(triangles_.end(), triangles.begin(), triangles.end());
    }
    // Corners in clockwise order seen from the front: bottom left, top left, top right,
    // bottom right.
    void add_quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
        triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
    }
    void clear() { triangles_.clear(); }
    std::size_t vertex_count() const { return triangles_.size(); }
    const std::vector<UiVertex>& triangles() const { return triangles_; }

private:
    std::vector<UiVertex> triangles_;
};

}  // namespace engine
