/*
 * Softens a mesh's normals in two stages: passes that average each vertex with its triangle
 * neighbours, then a merge of vertices at one position. apply() drives it and calls learn() when
 * the vertex or index count differs from the last one learned. learn() fills the flat tables
 * first_, neighbours_ and twins_ that the two stages walk. The work is done in buffers the object
 * owns, and the result is swapped into the mesh at the end.
 */
#include "engine/render/normal_smoothing.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/math/mathf.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {

// Ends a group in twins_. The scan in apply() stops only on this value, so every group must have
// one.
constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

struct PositionKey {
    long x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
    std::size_t operator()(const PositionKey& k) const {
        return (static_cast<std::size_t>(k.x) * 73856093u) ^ (static_cast<std::size_t>(k.y) * 19349663u) ^
               (static_cast<std::size_t>(k.z) * 83492791u);
    }
};

// Positions to a grid of a hundredth of a millimetre: twins computed along different roads
// (a sine of a full turn is not quite 0) still meet.
PositionKey key_of(const Vector3& p) {
    // At this scale x = 1.234567 falls in cell 123457, while -0.000002 and 0 meet in cell 0.
    constexpr float kGrid = 1e5f;
    return {std::lround(p.x * kGrid), std::lround(p.y * kGrid), std::lround(p.z * kGrid)};
}

}  // namespace

void NormalSmoothing::learn(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    const std::size_t count = vertices.size();
    std::vector<std::vector<std::uint32_t>> around(count);
    std::size_t indices = 0;
    for (int s = 0; s < mesh.sub_mesh_count(); ++s) {
        const auto& list = mesh.triangles(s);
        indices += list.size();
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const std::uint32_t t[3] = {list[i], list[i + 1], list[i + 2]};
            if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    if (a != b) around[t[a]].push_back(t[b]);
        }
    }
    // One offset more than there are vertices: lists of 2, 0 and 3 neighbours give 0, 2, 2, 5, so
    // a vertex without triangles has an empty range.
    first_.assign(1, 0);
    neighbours_.clear();
    for (auto& list : around) {
        std::sort(list.begin(), list.end());
        // An edge shared by two triangles lists its ends twice; left in, such a neighbour would
        // weigh double.
        list.erase(std::unique(list.begin(), list.end()), list.end());
        neighbours_.insert(neighbours_.end(), list.begin(), list.end());
        first_.push_back(static_cast<std::uint32_t>(neighbours_.size()));
    }

    std::unordered_map<PositionKey, std::vector<std::uint32_t>, PositionHash> at;
    at.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) at[key_of(vertices[i])].push_back(i);
    twins_.clear();
    for (auto& [position, group] : at) {
        if (group.size() < 2) continue;
        twins_.insert(twins_.end(), group.begin(), group.end());
        twins_.push_back(kEnd);
    }
    vertex_count_ = count;
    index_count_ = indices;
}

void NormalSmoothing::apply(Mesh& mesh) {
    std::size_t indices = 0;
    for (int s = 0; s < mesh.sub_mesh_count(); ++s) indices += mesh.triangles(s).size();
    if (mesh.vertex_count() != vertex_count_ || indices != index_count_) learn(mesh);
    if (mesh.normals().size() != vertex_count_) return;
    std::vector<Vector3>& normals = normals_;
    std::vector<Vector3>& next = next_;
    normals.assign(mesh.normals().begin(), mesh.normals().end());
    next.resize(normals.size());
    // The dot product of unit normals is the cosine of their angle: 60 degrees gives 0.5, and a
    // dot of at least that passes.
    const float crease = std::cos(crease_degrees_ * mathf::deg2rad);

    for (int pass = 0; pass < passes_; ++pass) {
        for (std::size_t i = 0; i < normals.size(); ++i) {
            Vector3 sum = normals[i];
            for (std::uint32_t k = first_[i]; k < first_[i + 1]; ++k) {
                const Vector3& n = normals[neighbours_[k]];
                if (Vector3::dot(n, normals[i]) >= crease) sum += n;
            }
            // Goes to the second buffer, so later vertices still read this pass's input and vertex
            // order does not matter.
            next[i] = sum.normalized();
        }
        normals.swap(next);
    }
    // Twins last, so that they end up exactly equal.
    for (std::size_t start = 0; start < twins_.size();) {
        std::size_t end = start;
        while (twins_[end] != kEnd) ++end;
        for (std::size_t a = start; a < end; ++a) {
            Vector3 sum;
            for (std::size_t b = start; b < end; ++b)
                if (Vector3::dot(normals[twins_[a]], normals[twins_[b]]) >= crease) sum += normals[twins_[b]];
            // Held back until the whole group is summed, so that each twin reads the same
            // unchanged normals.
            next[twins_[a]] = sum.normalized();
        }
        for (std::size_t a = start; a < end; ++a) normals[twins_[a]] = next[twins_[a]];
        start = end + 1;
    }
    mesh.swap_normals(normals);
}

}  // namespace engine
