#pragma once

// A ray against a mesh's own triangles (its current vertices, not a collider), with where on
// the triangle it lands: the point, the distance and the interpolated texture coordinates.

#include <cstdint>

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
// meets none.
bool raycast_mesh(const Mesh& mesh, const Matrix4x4& local_to_world, const Ray& world_ray, MeshHit& hit);

}  // namespace engine
