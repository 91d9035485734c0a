#pragma once

// MeshCollider: a collider shaped by a mesh, built from the mesh's vertices as they are when
// the mesh is set. After editing the vertices, set the mesh again (to null and back, or
// straight to the same mesh) to rebuild it.
//
// Convex: the convex hull of the vertices, cheap to rebuild (tens of microseconds for
// thousands of vertices) and solid, so it fills any cavity. Not convex: the triangles of all
// sub-meshes in a bounding-volume tree, a surface that ray casts report triangles of; a
// rebuild costs milliseconds. Two triangle-mesh colliders never contact each other.

#include <memory>

#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<Mesh>& shared_mesh() const { return mesh_; }
    // Builds the shape now from the mesh's current vertices; null leaves no shape.
    void set_shared_mesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void set_convex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> make_shape(const Vector3& scale) const override;
    bool refill_shape(btCollisionShape& shape, const Vector3& scale) const override;
    bool rescale_shape(btCollisionShape& shape, const Vector3& scale) const override;

private:
    friend class PhysicsWorld;

    // For a ray that hit triangle `shape_triangle` of the built shape at `local_point` (in
    // the collider's frame: rotated and moved with it, not unscaled): the mesh's number for
    // the triangle, the barycentric coordinate there and the mesh's uv interpolated with it.
    void describe_hit(int shape_triangle, const Vector3& local_point, RayHit& hit) const;

    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
