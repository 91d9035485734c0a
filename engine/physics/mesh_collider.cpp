#include "engine/physics/mesh_collider.h"

#include <cstdint>
#include <vector>

#include "engine/physics/bullet_bridge.h"

namespace engine {

namespace {

using physics_detail::from_bt;
using physics_detail::to_bt;

// The convex hull of the vertices with no margin, so it is exactly as large as the mesh (a
// margin would puff it up by centimetres). It is rebuilt as often as every step, so the
// points go straight into the hull's own array and its box is fitted in one pass over them
// (Bullet's own fit makes six). No search for the hull's corners either: that costs
// milliseconds and queries do not need it.
ATTRIBUTE_ALIGNED16(class) HullShape final : public btConvexHullShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    HullShape(const std::vector<Vector3>& points, const Vector3& scale) {
        setMargin(0.0f);
        refill(points, scale);
    }

    // New points in the array the hull has: once it is large enough, nothing is allocated.
    void refill(const std::vector<Vector3>& points, const Vector3& scale) {
        m_unscaledPoints.resize(static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            m_unscaledPoints[static_cast<int>(i)] = to_bt(points[i]);
        setLocalScaling(to_bt(scale));
    }

    void setLocalScaling(const btVector3& scaling) override {
        btConvexInternalShape::setLocalScaling(scaling);
        btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 max = -min;
        for (int i = 0; i < m_unscaledPoints.size(); ++i) {
            const btVector3 point = m_unscaledPoints[i] * m_localScaling;
            min.setMin(point);
            max.setMax(point);
        }
        setCachedLocalAabb(min, max);
    }
};

// The vertices and indices a triangle-mesh shape reads, owned by the shape itself. Triangles
// that reach past the vertices (a mesh between edits) or have no area are left out, so each
// kept one remembers its number in the mesh.
struct TriangleStore {
    TriangleStore(const Mesh& mesh, const Vector3& scale) : vertices(mesh.vertices()) {
        indices.reserve(mesh.triangle_count() * 3);
        numbers.reserve(mesh.triangle_count());
        std::uint32_t number = 0;
        for (int sub = 0; sub < mesh.sub_mesh_count(); ++sub) {
            const auto& list = mesh.triangles(sub);
            for (std::size_t i = 0; i + 2 < list.size(); i += 3, ++number) {
                if (!usable(list[i], list[i + 1], list[i + 2])) continue;
                indices.insert(indices.end(), {list[i], list[i + 1], list[i + 2]});
                numbers.push_back(number);
            }
        }
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(numbers.size());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = sizeof(Vector3);
        array.addIndexedMesh(part, PHY_INTEGER);
        array.setScaling(to_bt(scale));  // the tree is built at this scale
    }
    TriangleStore(const TriangleStore&) = delete;
    TriangleStore& operator=(const TriangleStore&) = delete;

    bool usable(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        const std::size_t n = vertices.size();
        if (a >= n || b >= n || c >= n) return false;
        const Vector3 normal = Vector3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        return normal.sqr_magnitude() > 0.0f;
    }

    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;  // three a kept triangle
    std::vector<std::uint32_t> numbers;  // each kept triangle's number in the mesh
    btTriangleIndexVertexArray array;
};

struct TriangleStoreHolder {
    std::unique_ptr<TriangleStore> store;
};

// Holds its store ahead of the Bullet base, which reads it while it builds its tree.
ATTRIBUTE_ALIGNED16(class)
TriangleShape final : private TriangleStoreHolder, public btBvhTriangleMeshShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit TriangleShape(std::unique_ptr<TriangleStore> in_store)
        : TriangleStoreHolder{std::move(in_store)},
          btBvhTriangleMeshShape(&store->array, true, true) {}

    const TriangleStore& triangles() const {
        return *store;
    }
};

}  // namespace

void MeshCollider::set_shared_mesh(std::shared_ptr<Mesh> mesh) {
    // Built at the next step or query: setting none and then the edited mesh again (as a
    // mesh deformed every physics step does) refills the hull it has instead of making another.
    mesh_ = std::move(mesh);
    invalidate_shape();
}

void MeshCollider::set_convex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    rebuild_shape();
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const Vector3& scale) const {
    if (!mesh_ || mesh_->vertex_count() == 0) return nullptr;
    if (convex_) return std::make_unique<HullShape>(mesh_->vertices(), scale);
    auto store = std::make_unique<TriangleStore>(*mesh_, scale);
    if (store->numbers.empty()) return nullptr;
    return std::make_unique<TriangleShape>(std::move(store));
}

bool MeshCollider::refill_shape(btCollisionShape& shape, const Vector3& scale) const {
    if (!convex_ || !mesh_ || mesh_->vertex_count() == 0) return false;
    auto* hull = dynamic_cast<HullShape*>(&shape);
    if (hull == nullptr) return false;
    hull->refill(mesh_->vertices(), scale);
    return true;
}

bool MeshCollider::rescale_shape(btCollisionShape& shape, const Vector3& scale) const {
    // A hull scales in place; a triangle tree would be rebuilt by Bullet anyway.
    if (!convex_) return false;
    shape.setLocalScaling(to_bt(scale));
    return true;
}

void MeshCollider::describe_hit(int shape_triangle, const Vector3& local_point, RayHit& hit) const {
    const auto* shape = dynamic_cast<const TriangleShape*>(this->shape());
    if (shape == nullptr || shape_triangle < 0) return;
    const TriangleStore& store = shape->triangles();
    const auto kept = static_cast<std::size_t>(shape_triangle);
    if (kept >= store.numbers.size()) return;
    const std::uint32_t i0 = store.indices[kept * 3];
    const std::uint32_t i1 = store.indices[kept * 3 + 1];
    const std::uint32_t i2 = store.indices[kept * 3 + 2];

    // The triangle as the shape holds it: the built vertices times the scale.
    const Vector3 scale = from_bt(shape->getLocalScaling());
    const Vector3 a = Vector3::scale(store.vertices[i0], scale);
    const Vector3 ab = Vector3::scale(store.vertices[i1], scale) - a;
    const Vector3 ac = Vector3::scale(store.vertices[i2], scale) - a;
    const Vector3 ap = local_point - a;
    const float d00 = Vector3::dot(ab, ab);
    const float d01 = Vector3::dot(ab, ac);
    const float d11 = Vector3::dot(ac, ac);
    const float d20 = Vector3::dot(ap, ab);
    const float d21 = Vector3::dot(ap, ac);
    const float denominator = d00 * d11 - d01 * d01;
    if (denominator == 0.0f) return;  // flattened to nothing by a zero scale
    const float v = (d11 * d20 - d01 * d21) / denominator;
    const float w = (d00 * d21 - d01 * d20) / denominator;
    hit.triangle_index = static_cast<int>(store.numbers[kept]);
    hit.barycentric_coordinate = {1.0f - v - w, v, w};

    // The mesh's current uv, as long as it still covers these vertices.
    if (!mesh_) return;
    const auto& uv = mesh_->uv();
    if (i0 < uv.size() && i1 < uv.size() && i2 < uv.size()) {
        const Vector3& weight = hit.barycentric_coordinate;
        hit.texture_coord = uv[i0] * weight.x + uv[i1] * weight.y + uv[i2] * weight.z;
    }
}

}  // namespace engine
