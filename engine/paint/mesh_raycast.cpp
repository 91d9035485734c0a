/*
 * Carries the world ray into the mesh's space, tests it against the triangles of each sub-mesh and
 * keeps the smallest positive ray parameter found so far. A closer triangle overwrites the whole
 * hit record, so the caller's hit stays untouched on a miss.
 */
#include "engine/paint/mesh_raycast.h"

#include <cmath>
#include <limits>

#include "engine/render/mesh.h"

namespace engine {

bool raycast_mesh(const Mesh& mesh, const Matrix4x4& local_to_world, const Ray& world_ray, MeshHit& hit) {
    // Intersect in the mesh's own space: one transform of the ray instead of every vertex.
    const Matrix4x4 to_local = local_to_world.inverse();
    const Vector3 origin = to_local.multiply_point3x4(world_ray.origin);
    const Vector3 direction = to_local.multiply_vector(world_ray.direction);
    const auto& v = mesh.vertices();
    const auto& uv = mesh.uv();
    // Without one uv per vertex the hit reports a zero uv, and the shorter list is never indexed.
    const bool has_uv = uv.size() == v.size();

    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int sub = 0; sub < mesh.sub_mesh_count(); ++sub) {
        const auto& t = mesh.triangles(sub);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            // Moller-Trumbore; the ray is the local one, so t is in local units of the ray.
            const Vector3& a = v[t[i]];
            const Vector3 e1 = v[t[i + 1]] - a;
            const Vector3 e2 = v[t[i + 2]] - a;
            const Vector3 p = Vector3::cross(direction, e2);
            const float det = Vector3::dot(e1, p);
            // The sign of det depends on the side the ray comes from, so testing its size lets
            // both faces through.
            if (std::abs(det) < 1e-12f) continue;  // the ray runs along the triangle
            const float inv = 1.0f / det;
            const Vector3 s = origin - a;
            const float b1 = Vector3::dot(s, p) * inv;
            if (b1 < 0.0f || b1 > 1.0f) continue;
            const Vector3 q = Vector3::cross(s, e1);
            const float b2 = Vector3::dot(direction, q) * inv;
            // b1 and b2 weigh the second and third corners: 0.25 and 0.5 leave 0.25 for the first.
            if (b2 < 0.0f || b1 + b2 > 1.0f) continue;
            const float along = Vector3::dot(e2, q) * inv;
            if (along <= 0.0f || along >= best) continue;
            best = along;
            found = true;
            // Counts within this sub-mesh's list, so its second triangle gives 3.
            hit.triangle = static_cast<std::uint32_t>(i);
            hit.uv = has_uv ? uv[t[i]] * (1.0f - b1 - b2) + uv[t[i + 1]] * b1 + uv[t[i + 2]] * b2 : Vector2();
            hit.point = local_to_world.multiply_point3x4(origin + direction * along);
        }
    }
    // Measured between world points, since along counts in lengths of the local direction.
    if (found) hit.distance = (hit.point - world_ray.origin).magnitude();
    return found;
}

}  // namespace engine
