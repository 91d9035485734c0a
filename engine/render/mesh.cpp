/*
 * Holds a mesh's geometry as parallel per-vertex arrays plus one index list per sub-mesh, and
 * builds cube, plane and sphere meshes from the same public setters. Every mutating method ends by
 * calling changed() or, where index lists may differ, triangles_changed(). Vertices have to be set
 * before triangles, because indices are checked against the current vertex count. Bounds and
 * normals are not derived by the setters, so a caller that moves vertices asks for them with the
 * recalculate methods.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/math/mathf.h"

namespace engine {

// Members left out of this list start from their own defaults instead of being taken from the
// other mesh.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      bounds_(other.bounds_) {}

// Vertices and index lists are both replaced, so this reports through triangles_changed().
// Self-assignment returns early and reports no change.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    triangles_ = other.triangles_;
    bounds_ = other.bounds_;
    triangles_changed();
    return *this;
}

// Takes over the caller's storage. Existing triangles are not rechecked, so after shrinking the
// array some indices may point past its end until new triangles are set.
void Mesh::set_vertices(std::vector<Vector3>&& vertices) {
    vertices_ = std::move(vertices);
    changed();
}

// Copies into the storage already held, which allocates nothing when its capacity suffices; this
// suits a caller that keeps its own array and sends it repeatedly.
void Mesh::set_vertices(const std::vector<Vector3>& vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    changed();
}

void Mesh::set_normals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    changed();
}

// The caller gets the previous normals back in its vector, so two buffers can alternate without
// allocating.
void Mesh::swap_normals(std::vector<Vector3>& normals) {
    normals_.swap(normals);
    changed();
}

void Mesh::set_uv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    changed();
}

void Mesh::set_colors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    changed();
}

// Growing adds empty index lists; shrinking drops the last ones with their triangles.
void Mesh::set_sub_mesh_count(int count) {
    if (count < 1) throw ArgumentError("A mesh has at least one sub-mesh.", "count");
    triangles_.resize(static_cast<std::size_t>(count));
    triangles_changed();
}

const std::vector<std::uint32_t>& Mesh::triangles(int sub_mesh) const {
    if (sub_mesh < 0 || sub_mesh >= sub_mesh_count())
        throw IndexError("The mesh has no sub-mesh " + std::to_string(sub_mesh) + ".");
    return triangles_[static_cast<std::size_t>(sub_mesh)];
}

// All checks run before the list is stored, so a throw leaves the old triangles in place. With 24
// vertices the highest index accepted is 23; with none, only an empty list passes.
void Mesh::set_triangles(std::vector<std::uint32_t> triangles, int sub_mesh) {
    if (sub_mesh < 0 || sub_mesh >= sub_mesh_count())
        throw IndexError("The mesh has no sub-mesh " + std::to_string(sub_mesh) + ".");
    if (triangles.size() % 3 != 0)
        throw ArgumentError("Triangles come in threes of indices.", "triangles");
    for (std::uint32_t index : triangles)
        if (index >= vertices_.size())
            throw ArgumentError("A triangle index lies outside the vertices.", "triangles");
    triangles_[static_cast<std::size_t>(sub_mesh)] = std::move(triangles);
    triangles_changed();
}

std::size_t Mesh::triangle_count() const {
    std::size_t count = 0;
    for (const auto& list : triangles_) count += list.size() / 3;
    return count;
}

void Mesh::recalculate_bounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2 to
        // 5, not 0 to 5.
        Vector3 low = vertices_[0], high = vertices_[0];
        for (const Vector3& v : vertices_) {
            low = Vector3::min(low, v);
            high = Vector3::max(high, v);
        }
        bounds_.set_min_max(low, high);
    }
    changed();
}

// Sums the face normals at each vertex and normalizes at the end, so vertices shared by triangles
// come out smooth, while duplicated ones keep separate normals.
void Mesh::recalculate_normals() {
    // Reuses the normals' storage: a mesh deformed every step recalculates them as often.
    normals_.assign(vertices_.size(), Vector3());
    const std::size_t count = vertices_.size();
    for (const auto& list : triangles_) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            // Left from before the vertices shrank: no vertex of ours to give a normal to.
            if (list[i] >= count || list[i + 1] >= count || list[i + 2] >= count) continue;
            const Vector3& a = vertices_[list[i]];
            const Vector3& b = vertices_[list[i + 1]];
            const Vector3& c = vertices_[list[i + 2]];
            // Left unnormalized so that larger faces weigh more: a triangle of area 3 adds a
            // vector of length 6, one of area 1 a vector of length 2.
            Vector3 face = Vector3::cross(b - a, c - a);  // length: twice the area
            normals_[list[i]] += face;
            normals_[list[i + 1]] += face;
            normals_[list[i + 2]] += face;
        }
    }
    for (Vector3& n : normals_) n = n.normalized();
    changed();
}

namespace primitives {

namespace {

// Adds a quad seen from the side its normal points to: corners in clockwise order.
void add_quad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv,
              std::vector<std::uint32_t>& t, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Taken before the corners are added, so the indices refer to this quad's own four vertices: a
    // second quad has base 4 and adds 4, 5, 6 and 4, 6, 7.
    auto base = static_cast<std::uint32_t>(v.size());
    // Three corners decide the normal for all four, so the quad must be flat. For the cube's front
    // face, (0, 2h, 0) cross (2h, 2h, 0) points along -z, outwards.
    Vector3 normal = Vector3::cross(b - a, c - a).normalized();
    for (Vector3 p : {a, b, c, d}) {
        v.push_back(p);
        n.push_back(normal);
    }
    uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Centred on the origin. Faces share no vertices, which keeps the edges hard: 6 quads give 24
// vertices and 36 indices.
std::shared_ptr<Mesh> cube(float size) {
    float h = size * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;
    auto mesh = std::make_shared<Mesh>();
    // Each face from bottom-left, going up, then right, as seen from outside.
    add_quad(v, n, uv, t, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // front (-z)
    add_quad(v, n, uv, t, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back (+z)
    add_quad(v, n, uv, t, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left
    add_quad(v, n, uv, t, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right
    add_quad(v, n, uv, t, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
    add_quad(v, n, uv, t, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
    mesh->name = "Cube";
    mesh->set_vertices(std::move(v));
    mesh->set_normals(std::move(n));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(t));
    mesh->recalculate_bounds();
    return mesh;
}

std::shared_ptr<Mesh> plane(float size) {
    float h = size * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;
    auto mesh = std::make_shared<Mesh>();
    // One quad at y = 0 whose normal points up, along +y.
    add_quad(v, n, uv, t, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
    mesh->name = "Plane";
    mesh->set_vertices(std::move(v));
    mesh->set_normals(std::move(n));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(t));
    mesh->recalculate_bounds();
    return mesh;
}

// Builds a grid of rings from top to bottom, with radius 0.5. Counts below 3 segments or 2 rings
// are raised to those, the fewest that still enclose a volume.
std::shared_ptr<Mesh> sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;
    for (int r = 0; r <= rings; ++r) {
        float polar = mathf::pi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        // Runs one past the last segment: the first and last vertices of a ring share a position
        // but need u = 0 and u = 1, or the texture would run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float azimuth = 2.0f * mathf::pi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 p(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                      std::sin(polar) * std::cos(azimuth));
            v.push_back(p * 0.5f);
            // The point on the unit sphere is already its own normal. Recalculating from faces
            // instead would leave a visible seam where the vertices are doubled.
            n.push_back(p);
            uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                            1.0f - static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a row has 5 vertices, so ring 1, segment 2 gives a = 7 and b = 12,
            // and the triangles 7, 13, 8 and 7, 12, 13. At the poles one of the two collapses to
            // practically no area.
            std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            std::uint32_t b = a + row;  // the ring below
            // Seen from outside, azimuth grows to the left: clockwise is a, b + 1, a + 1.
            t.insert(t.end(), {a, b + 1, a + 1, a, b, b + 1});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    mesh->set_vertices(std::move(v));
    mesh->set_normals(std::move(n));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(t));
    mesh->recalculate_bounds();
    return mesh;
}

}  // namespace primitives

}  // namespace engine
