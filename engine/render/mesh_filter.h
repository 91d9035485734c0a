#pragma once

// MeshFilter: the mesh its object shows. Reading mesh() the first time gives the object a
// private copy, so changing it never changes the shared asset; shared_mesh() is the
// asset itself.

#include <memory>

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

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
