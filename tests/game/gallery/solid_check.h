#pragma once

// Our own reading of what the exports hold: a binary STL checked as a closed solid, a .glb
// taken apart into its JSON and its buffer, and the volume a pot's profile encloses.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/pot/pot_state.h"

namespace gallery_test {

struct StlSolid {
    std::string header;
    std::vector<std::array<float, 3>> points;               // welded by exact position
    std::vector<std::array<std::uint32_t, 3>> triangles;  // as written
    std::vector<std::array<float, 3>> normals;             // as written
};

inline StlSolid read_stl(const std::vector<std::uint8_t>& bytes) {
    StlSolid solid;
    if (bytes.size() < 84) return solid;
    solid.header.assign(bytes.begin(), bytes.begin() + 80);
    std::uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (bytes.size() != 84 + std::size_t{count} * 50) return solid;
    std::map<std::array<float, 3>, std::uint32_t> index;
    for (std::uint32_t f = 0; f < count; ++f) {
        const std::uint8_t* p = bytes.data() + 84 + std::size_t{f} * 50;
        std::array<float, 12> v;
        std::memcpy(v.data(), p, 48);
        solid.normals.push_back({v[0], v[1], v[2]});
        std::array<std::uint32_t, 3> tri;
        for (int c = 0; c < 3; ++c) {
            const std::array<float, 3> at{v[3 + c * 3] + 0.0f, v[4 + c * 3] + 0.0f, v[5 + c * 3] + 0.0f};
            auto [it, added] = index.emplace(at, static_cast<std::uint32_t>(solid.points.size()));
            if (added) solid.points.push_back(at);
            tri[static_cast<std::size_t>(c)] = it->second;
        }
        solid.triangles.push_back(tri);
    }
    return solid;
}

struct SolidReport {
    std::size_t edges_not_shared_by_two = 0;  // used by one triangle, or by three or more
    std::size_t edges_turned_the_same_way = 0;  // both triangles run along it in one direction
    std::size_t normals_against_the_winding = 0;
    double volume = 0;  // by the divergence theorem: positive when the normals point out
    float low_z = INFINITY, high_z = -INFINITY;
};

inline SolidReport check_solid(const StlSolid& solid) {
    SolidReport r;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (std::size_t f = 0; f < solid.triangles.size(); ++f) {
        const auto& t = solid.triangles[f];
        for (int k = 0; k < 3; ++k) ++directed[{t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]}];
        const auto &a = solid.points[t[0]], &b = solid.points[t[1]], &c = solid.points[t[2]];
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const auto& written = solid.normals[f];
        if (n[0] * written[0] + n[1] * written[1] + n[2] * written[2] <= 0) ++r.normals_against_the_winding;
        r.volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                     double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                     double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
                    6.0;
        for (const auto* p : {&a, &b, &c}) {
            r.low_z = std::min(r.low_z, (*p)[2]);
            r.high_z = std::max(r.high_z, (*p)[2]);
        }
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    for (const auto& [edge, count] : directed) {
        const std::pair<std::uint32_t, std::uint32_t> key{std::min(edge.first, edge.second), std::max(edge.first, edge.second)};
        if (!seen.insert(key).second) continue;
        const auto back = directed.find({edge.second, edge.first});
        const int other = back == directed.end() ? 0 : back->second;
        if (count + other != 2) ++r.edges_not_shared_by_two;
        else if (count != 1) ++r.edges_turned_the_same_way;
    }
    return r;
}

// The volume of the solid of revolution the pot's layers describe, in the pot's own units:
// each height's outer and inner radius (the farthest and nearest vertex off the axis), the
// walls as frustums between heights, and the foot (the wall's thickness, where it is thickest,
// under the floor).
inline double profile_volume(const GameViews::PotState& pot) {
    std::map<float, std::pair<double, double>> layers;  // height: outer, inner radius
    for (const auto& v : pot.vertices) {
        const double r = std::hypot(double(v.x), double(v.z));
        if (r < 1e-6) continue;
        auto [it, added] = layers.emplace(v.y, std::pair{r, r});
        it->second.first = std::max(it->second.first, r);
        it->second.second = std::min(it->second.second, r);
    }
    const double pi = 3.14159265358979323846;
    auto frustum = [&](double h, double r1, double r2) { return pi * h / 3.0 * (r1 * r1 + r1 * r2 + r2 * r2); };
    double volume = 0;
    for (auto it = layers.begin(); std::next(it) != layers.end(); ++it) {
        const auto next = std::next(it);
        const double h = double(next->first) - double(it->first);
        volume += frustum(h, it->second.first, next->second.first) - frustum(h, it->second.second, next->second.second);
    }
    double thickness = 0;  // the wall's, where it is thickest
    for (const auto& [height, r] : layers) thickness = std::max(thickness, r.first - r.second);
    const double foot = layers.begin()->second.first;
    volume += pi * foot * foot * thickness;
    return volume * pot.yScale;
}

}  // namespace gallery_test
