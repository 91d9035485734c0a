#pragma once

// MeshFilter: the mesh its object shows. Reading mesh() the first time gives the object a
// private copy, so changing it never changes the shared asset; shared_mesh() is the
// asset itself. Render triangles, when set, are what the renderer draws over the mesh's
// vertices instead of its own triangles: a coarser grid costs the software renderer far less
// than many small triangles, while colliders, rays and edits keep the mesh at full resolution.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& shared_mesh() const { return mesh_; }
    void set_shared_mesh(std::shared_ptr<Mesh> mesh);
    // The object's own mesh: a copy of the shared one, made on the first read.
    const std::shared_ptr<Mesh>& mesh();
    // Makes `mesh` the object's own mesh, with no copy.
    void set_mesh(std::shared_ptr<Mesh> mesh);

    // One index list a sub-mesh, over the mesh's vertices; none: the mesh's own triangles.
    void set_render_triangles(std::vector<std::vector<std::uint32_t>> sub_meshes);
    // What the renderer draws: the mesh, or a copy of its vertices under the render
    // triangles, brought up to date when the mesh has changed since (the mesh itself where
    // the triangles reach past its vertices).
    const Mesh* mesh_to_draw() const;

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
    std::vector<std::vector<std::uint32_t>> render_triangles_;
    mutable std::shared_ptr<Mesh> render_copy_;
    mutable std::weak_ptr<const Mesh> copied_from_;
    mutable std::uint64_t copied_version_ = 0;
};

}  // namespace engine
