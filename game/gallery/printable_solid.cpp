#include "game/gallery/printable_solid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <map>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace Gallery {

namespace {

using engine::Vector3;

Vector3 cross_of(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// A position as its exact bits (-0 taken as 0), for finding the vertices that share one.
struct Key {
    std::uint32_t x, y, z;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
        return (std::size_t{k.x} * 0x9E3779B1u) ^ (std::size_t{k.y} * 0x85EBCA77u) ^ (std::size_t{k.z} * 0xC2B2AE3Du);
    }
};
Key key_of(const Vector3& v) {
    Key k;
    const float x = v.x + 0.0f, y = v.y + 0.0f, z = v.z + 0.0f;
    std::memcpy(&k.x, &x, 4);
    std::memcpy(&k.y, &y, 4);
    std::memcpy(&k.z, &z, 4);
    return k;
}

float radius(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

PrintableSolid MakePrintableSolid(const GameViews::PotState& pot) {
    const std::vector<Vector3>& v = pot.vertices;
    const std::vector<std::uint32_t>& t = pot.triangles;
    if (t.empty() || t.size() % 3 != 0) throw engine::InvalidOperationError("the pot has no triangles to print");
    for (std::uint32_t i : t)
        if (i >= v.size()) throw engine::InvalidOperationError("the pot has a triangle past its vertices");

    float bottom = v[t[0]].y;
    for (std::uint32_t i : t) bottom = std::min(bottom, v[i].y);

    // The triangles in the bottom plane: the base faces down, the floor up (the engine's
    // winding: cross(b - a, c - a) points out of the front).
    std::vector<char> in_base(v.size()), in_floor(v.size());
    for (std::size_t f = 0; f < t.size(); f += 3) {
        const Vector3 &a = v[t[f]], &b = v[t[f + 1]], &c = v[t[f + 2]];
        if (a.y != bottom || b.y != bottom || c.y != bottom) continue;
        const float up = cross_of(minus(b, a), minus(c, a)).y;
        for (int k = 0; k < 3; ++k) (up < 0 ? in_base : in_floor)[t[f + static_cast<std::size_t>(k)]] = 1;
    }
    std::unordered_set<Key, KeyHash> base_positions;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (in_base[i]) base_positions.insert(key_of(v[i]));
    if (base_positions.empty()) throw engine::InvalidOperationError("the pot has no base to stand on");

    // The wall's thickness at each height: its outer radius less its inner one. The thickest
    // is the wall the clay was thrown with (pressing moves both sides alike); the foot gets
    // that. Where the clamp has pressed the foot or rim rings as far in as the inner wall
    // (the game lets those go that far), there is no wall left to print.
    std::map<float, std::pair<float, float>> layers;  // height: outer, inner radius
    for (const Vector3& p : v) {
        const float r = radius(p);
        if (r < 1e-6f) continue;
        auto [it, added] = layers.emplace(p.y, std::pair{r, r});
        it->second = {std::max(it->second.first, r), std::min(it->second.second, r)};
    }
    float thickness = 0.0f, thinnest = INFINITY;
    for (const auto& [height, r] : layers) {
        thickness = std::max(thickness, r.first - r.second);
        thinnest = std::min(thinnest, r.first - r.second);
    }
    if (!(thickness > 0.0f) || thinnest < thickness * 0.25f)
        throw engine::InvalidOperationError(fmt::format(
            "the pot's wall is pressed to nothing at its foot or rim ({:.3f} units thick where it is {:.2f})",
            thinnest, thickness));

    // The base and the wall's foot ring (which shares the base's positions) go down by the
    // wall's thickness; the floor and the inner wall stay.
    PrintableSolid solid;
    const float scale = pot.yScale;
    solid.footThickness = thickness * scale;
    std::unordered_map<Key, std::uint32_t, KeyHash> welded;
    welded.reserve(v.size());
    std::vector<std::uint32_t> remap(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vector3 p = v[i];
        const bool moved = in_base[i] || (!in_floor[i] && p.y == bottom && base_positions.count(key_of(p)) != 0);
        p.y = ((moved ? bottom - thickness : p.y) - (bottom - thickness)) * scale;
        auto [it, added] = welded.emplace(key_of(p), static_cast<std::uint32_t>(solid.vertices.size()));
        if (added) solid.vertices.push_back(p);
        remap[i] = it->second;
    }
    solid.triangles.reserve(t.size() / 3);
    for (std::size_t f = 0; f < t.size(); f += 3)
        solid.triangles.push_back({remap[t[f]], remap[t[f + 1]], remap[t[f + 2]]});

    // Closed, and turned one way: each edge once in each direction.
    std::unordered_map<std::uint64_t, int> edges;
    edges.reserve(t.size());
    for (const auto& tri : solid.triangles) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = tri[static_cast<std::size_t>(k)], b = tri[static_cast<std::size_t>((k + 1) % 3)];
            if (a == b) throw engine::InvalidOperationError("the pot's wall is pressed to nothing somewhere");
            ++edges[std::uint64_t{a} << 32 | b];
        }
    }
    for (const auto& [edge, count] : edges) {
        const std::uint64_t back = edge >> 32 | (edge & 0xffffffffu) << 32;
        const auto other = edges.find(back);
        if (count != 1 || other == edges.end() || other->second != 1)
            throw engine::InvalidOperationError("the pot's surface is not closed (its wall is pressed to nothing somewhere)");
    }
    return solid;
}

}  // namespace Gallery
