// Binary STL: an 80-byte header, the triangle count, and per triangle its unit normal, its
// three corners (counter-clockwise seen from outside) and two unused bytes; millimetres.

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/errors.h"

#include "game/gallery/pot_export.h"
#include "game/gallery/printable_solid.h"

namespace Gallery {

namespace {

struct Out {
    std::vector<std::uint8_t> bytes;
    void f32(float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

}  // namespace

std::vector<std::uint8_t> ExportStl(const GameViews::PotState& pot, const std::string& name) {
    if (pot.vertices.empty() || pot.triangles.empty()) throw engine::InvalidOperationError("the pot has no triangles");
    const PrintableSolid solid = MakePrintableSolid(pot);
    constexpr float kMillimetres = static_cast<float>(kMetresPerUnit * 1000.0);
    // The game's (x, y, z) as (x, z, y): z up. Swapping two axes mirrors, so each triangle is
    // written the other way round.
    std::vector<engine::Vector3> at(solid.vertices.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        const engine::Vector3& p = solid.vertices[i];
        at[i] = {p.x * kMillimetres, p.z * kMillimetres, p.y * kMillimetres};
    }
    Out out;
    out.bytes.reserve(84 + solid.triangles.size() * 50);
    std::string header = fmt::format("pottery {}: a pot, millimetres, z up", name).substr(0, 80);
    header.resize(80, ' ');
    out.bytes.insert(out.bytes.end(), header.begin(), header.end());
    out.u32(static_cast<std::uint32_t>(solid.triangles.size()));
    for (const auto& tri : solid.triangles) {
        const engine::Vector3 &a = at[tri[0]], &b = at[tri[2]], &c = at[tri[1]];
        const engine::Vector3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
        engine::Vector3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length > 0) n = {n.x / length, n.y / length, n.z / length};
        for (const engine::Vector3& p : {n, a, b, c}) {
            // A file with inf or nan in it is no valid file.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                throw engine::InvalidOperationError("the pot's solid holds a number that is not finite");
            out.f32(p.x);
            out.f32(p.y);
            out.f32(p.z);
        }
        out.bytes.push_back(0);
        out.bytes.push_back(0);
    }
    return std::move(out.bytes);
}

}  // namespace Gallery
