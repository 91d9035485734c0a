#pragma once

// A ray against a mesh's own triangles (its current vertices, not a collider), with where on
// the triangle it lands: the point, the distance and the interpolated texture coordinates.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Mesh;

struct MeshHit {
    float distance = 0.0f;  // along the world ray
    Vector3 point;          // world space
    Vector2 uv;
    std::uint32_t triangle = 0;  // index of its first corner in the index list
};

// The nearest triangle (either face) that the world ray meets in front of its origin, over
// every sub-mesh: for a closed surface, the part of it the ray's origin sees. False when it
// meets none. Where two triangles are as near, the first in the index lists wins.
bool raycast_mesh(const Mesh& mesh, const Matrix4x4& local_to_world, const Ray& world_ray, MeshHit& hit);

// The same answer as raycast_mesh, for rays cast at a mesh again and again while it changes
// seldom (a brush every frame): the triangles are kept in runs with their bounds, made anew
// when the mesh changes, and a run the ray cannot reach, or reaches only beyond the nearest
// hit so far, is passed over whole.
class MeshRaycaster {
public:
    bool raycast(const std::shared_ptr<const Mesh>& mesh, const Matrix4x4& local_to_world, const Ray& world_ray,
                 MeshHit& hit);

private:
    struct Run {
        int sub_mesh;
        std::uint32_t first, end;  // indices into the sub-mesh's list, three a triangle
        Vector3 min, max;          // the run's corners, grown a little against rounding
    };
    void index(const Mesh& mesh);

    std::weak_ptr<const Mesh> mesh_;
    std::uint64_t version_ = 0;
    std::vector<Run> runs_;
};

}  // namespace engine
