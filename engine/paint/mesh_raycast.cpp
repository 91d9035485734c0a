#include "engine/paint/mesh_raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh.h"

namespace engine {

namespace {

// Triangles a run: a short strip of a lathe-made surface's ring, so a ray meets few runs.
constexpr std::uint32_t kRunTriangles = 32;

// The ray in the mesh's own space: one transform of the ray instead of every vertex.
struct LocalRay {
    Vector3 origin, direction;
    LocalRay(const Matrix4x4& local_to_world, const Ray& world_ray) {
        const Matrix4x4 to_local = local_to_world.inverse();
        origin = to_local.multiply_point3x4(world_ray.origin);
        direction = to_local.multiply_vector(world_ray.direction);
    }
};

// The nearest hit so far, in local units of the ray.
struct Nearest {
    float along = std::numeric_limits<float>::infinity();
    std::uint32_t triangle = 0;
    float b1 = 0.0f, b2 = 0.0f;
    bool found = false;
};

// Moller-Trumbore against the triangle at index i of t; keeps it when it is nearer.
inline void test_triangle(const std::vector<Vector3>& v, const std::vector<std::uint32_t>& t, std::size_t i,
                          const LocalRay& ray, Nearest& nearest) {
    const Vector3& a = v[t[i]];
    const Vector3 e1 = v[t[i + 1]] - a;
    const Vector3 e2 = v[t[i + 2]] - a;
    const Vector3 p = Vector3::cross(ray.direction, e2);
    const float det = Vector3::dot(e1, p);
    if (std::abs(det) < 1e-12f) return;  // the ray runs along the triangle
    const float inv = 1.0f / det;
    const Vector3 s = ray.origin - a;
    const float b1 = Vector3::dot(s, p) * inv;
    if (b1 < 0.0f || b1 > 1.0f) return;
    const Vector3 q = Vector3::cross(s, e1);
    const float b2 = Vector3::dot(ray.direction, q) * inv;
    if (b2 < 0.0f || b1 + b2 > 1.0f) return;
    const float along = Vector3::dot(e2, q) * inv;
    if (along <= 0.0f || along >= nearest.along) return;
    nearest = {along, static_cast<std::uint32_t>(i), b1, b2, true};
}

bool report(const Mesh& mesh, int sub_mesh, const Matrix4x4& local_to_world, const Ray& world_ray,
            const LocalRay& ray, const Nearest& nearest, MeshHit& hit) {
    if (!nearest.found) return false;
    const auto& t = mesh.triangles(sub_mesh);
    const auto& uv = mesh.uv();
    const std::size_t i = nearest.triangle;
    const float b1 = nearest.b1, b2 = nearest.b2;
    hit.triangle = nearest.triangle;
    hit.uv = uv.size() == mesh.vertices().size() ? uv[t[i]] * (1.0f - b1 - b2) + uv[t[i + 1]] * b1 + uv[t[i + 2]] * b2
                                                  : Vector2();
    hit.point = local_to_world.multiply_point3x4(ray.origin + ray.direction * nearest.along);
    hit.distance = (hit.point - world_ray.origin).magnitude();
    return true;
}

// Where the ray enters the box, in its own units; infinity when it misses it or the box lies
// behind its origin.
float entry(const LocalRay& ray, const Vector3& min, const Vector3& max) {
    float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::numeric_limits<float>::infinity();
            continue;
        }
        float near = (lo[axis] - o[axis]) / d[axis];
        float far = (hi[axis] - o[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return std::numeric_limits<float>::infinity();
    }
    return enter;
}

}  // namespace

bool raycast_mesh(const Mesh& mesh, const Matrix4x4& local_to_world, const Ray& world_ray, MeshHit& hit) {
    const LocalRay ray(local_to_world, world_ray);
    const auto& v = mesh.vertices();
    Nearest nearest;
    int nearest_sub = 0;
    for (int sub = 0; sub < mesh.sub_mesh_count(); ++sub) {
        const auto& t = mesh.triangles(sub);
        const float was = nearest.along;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) test_triangle(v, t, i, ray, nearest);
        if (nearest.along < was) nearest_sub = sub;
    }
    return report(mesh, nearest_sub, local_to_world, world_ray, ray, nearest, hit);
}

void MeshRaycaster::index(const Mesh& mesh) {
    runs_.clear();
    const auto& v = mesh.vertices();
    for (int sub = 0; sub < mesh.sub_mesh_count(); ++sub) {
        const auto& t = mesh.triangles(sub);
        const auto size = static_cast<std::uint32_t>(t.size() - t.size() % 3);
        for (std::uint32_t first = 0; first < size; first += 3 * kRunTriangles) {
            Run run{sub, first, std::min(size, first + 3 * kRunTriangles), v[t[first]], v[t[first]]};
            for (std::uint32_t i = run.first; i < run.end; ++i) {
                run.min = Vector3::min(run.min, v[t[i]]);
                run.max = Vector3::max(run.max, v[t[i]]);
            }
            // A hit's point is found through rounded sums: grow the box well past them, so
            // that no triangle the plain search would meet is passed over.
            const Vector3 extent = run.max - run.min;
            const float pad = 1e-4f + 0.01f * std::max({extent.x, extent.y, extent.z});
            run.min -= Vector3(pad, pad, pad);
            run.max += Vector3(pad, pad, pad);
            runs_.push_back(run);
        }
    }
}

bool MeshRaycaster::raycast(const std::shared_ptr<const Mesh>& mesh, const Matrix4x4& local_to_world,
                            const Ray& world_ray, MeshHit& hit) {
    if (mesh_.expired() || mesh_.lock() != mesh || version_ != mesh->version()) {
        index(*mesh);
        mesh_ = mesh;
        version_ = mesh->version();
    }
    const LocalRay ray(local_to_world, world_ray);
    const auto& v = mesh->vertices();
    Nearest nearest;
    int nearest_sub = 0;
    for (const Run& run : runs_) {
        // Only a run the ray enters before the nearest hit can hold a nearer one; a hit as
        // near as the nearest would not replace it either.
        if (entry(ray, run.min, run.max) >= nearest.along) continue;
        const auto& t = mesh->triangles(run.sub_mesh);
        const float was = nearest.along;
        for (std::size_t i = run.first; i < run.end; i += 3) test_triangle(v, t, i, ray, nearest);
        if (nearest.along < was) nearest_sub = run.sub_mesh;
    }
    return report(*mesh, nearest_sub, local_to_world, world_ray, ray, nearest, hit);
}

}  // namespace engine
