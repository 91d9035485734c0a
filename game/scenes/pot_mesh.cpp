#include "game/scenes/pot_mesh.h"

#include <cmath>
#include <vector>

#include "engine/core/errors.h"
#include "engine/math/mathf.h"
#include "engine/render/normal_smoothing.h"

namespace scenes {

using engine::Vector2;
using engine::Vector3;

namespace {

// Where each part of the pot lies in the texture: the outer wall gets most of it.
constexpr float kOuterLow = 0.30f, kOuterHigh = 1.00f;
constexpr float kInnerLow = 0.05f, kInnerHigh = 0.25f;
constexpr float kRim = 0.275f, kBase = 0.02f;

struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;

    std::uint32_t add(Vector3 position, Vector2 coordinate) {
        vertices.push_back(position);
        uv.push_back(coordinate);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
};

}  // namespace

std::vector<std::uint32_t> pot_triangles(const PotShape& shape, int step) {
    const int columns = shape.segments + 1;
    const int last_ring = shape.rings - 1;
    if (step < 1 || last_ring % step != 0 || shape.segments % step != 0)
        throw engine::ArgumentError("The step must divide the rings and the segments.", "step");
    const auto at = [&](int first, int ring, int column) { return static_cast<std::uint32_t>(first + ring * columns + column); };
    const int outer_wall = 0, inner_wall = shape.rings * columns;
    const int rim_outer = 2 * shape.rings * columns, rim_inner = rim_outer + columns;
    const int base = rim_inner + columns, floor = base + 1 + columns;  // each a centre, then its ring
    std::vector<std::uint32_t> t;
    // A quad from its corners in clockwise order as seen from its front.
    auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) { t.insert(t.end(), {a, b, c, a, c, d}); };
    // The outer wall's triangles come first: drawn before the inner wall, they hide most of
    // its far side from the depth test, so the renderer shades those pixels only once.
    for (int ring = 0; ring < last_ring; ring += step)
        for (int column = 0; column < shape.segments; column += step)  // seen from outside, to the right
            quad(at(outer_wall, ring, column), at(outer_wall, ring + step, column),
                 at(outer_wall, ring + step, column + step), at(outer_wall, ring, column + step));
    for (int ring = 0; ring < last_ring; ring += step)
        for (int column = 0; column < shape.segments; column += step)  // the inner wall faces the axis
            quad(at(inner_wall, ring, column + step), at(inner_wall, ring + step, column + step),
                 at(inner_wall, ring + step, column), at(inner_wall, ring, column));
    for (int column = 0; column < shape.segments; column += step)
        quad(at(rim_inner, 0, column), at(rim_inner, 0, column + step), at(rim_outer, 0, column + step),
             at(rim_outer, 0, column));
    for (int column = 0; column < shape.segments; column += step)
        t.insert(t.end(), {at(base, 0, 0), at(base + 1, 0, column), at(base + 1, 0, column + step)});
    for (int column = 0; column < shape.segments; column += step)
        t.insert(t.end(), {at(floor, 0, 0), at(floor + 1, 0, column + step), at(floor + 1, 0, column)});
    return t;
}

std::shared_ptr<engine::Mesh> make_pot_mesh(const PotShape& shape) {
    const float outer = shape.width * 0.5f;
    const float inner = outer * 0.8f;
    const int columns = shape.segments + 1;
    const int last_ring = shape.rings - 1;
    Builder b;

    // The same expression for every height, so the walls share their height values exactly.
    auto ring_height = [&](int ring) {
        return ring == last_ring ? shape.height
                                 : shape.height * static_cast<float>(ring) / static_cast<float>(last_ring);
    };
    auto around = [&](int column, float radius, float y) {
        // Column 0 faces the viewer (-z); the columns go round towards +x.
        float angle = 2.0f * engine::mathf::pi * static_cast<float>(column % shape.segments) /
                      static_cast<float>(shape.segments);
        return Vector3(std::sin(angle) * radius, y, -std::cos(angle) * radius);
    };
    auto wall = [&](float radius, float v_low, float v_high) {
        std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
        for (int ring = 0; ring < shape.rings; ++ring) {
            float y = ring_height(ring);
            float v = v_low + (v_high - v_low) * static_cast<float>(ring) / static_cast<float>(last_ring);
            for (int column = 0; column < columns; ++column) {
                float u = static_cast<float>(column) / static_cast<float>(shape.segments);
                b.add(around(column, radius, y), {u, v});
            }
        }
        return first;
    };
    wall(outer, kOuterLow, kOuterHigh);
    wall(inner, kInnerLow, kInnerHigh);
    // The rim: an annulus at the top, facing up, with vertices of its own for a flat normal.
    for (float radius : {outer, inner})
        for (int column = 0; column < columns; ++column)
            b.add(around(column, radius, shape.height), {static_cast<float>(column) / static_cast<float>(shape.segments), kRim});
    // The base facing down and the floor facing up, both discs at y = 0: a centre and a ring.
    for (float radius : {outer, inner}) {
        b.add({0, 0, 0}, {0.5f, kBase});
        for (int column = 0; column < columns; ++column)
            b.add(around(column, radius, 0.0f), {static_cast<float>(column) / static_cast<float>(shape.segments), kBase});
    }

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "PotTemplate";
    mesh->set_vertices(std::move(b.vertices));
    mesh->set_uv(std::move(b.uv));
    mesh->set_triangles(pot_triangles(shape));
    mesh->recalculate_bounds();
    mesh->recalculate_normals();
    engine::NormalSmoothing().apply(*mesh);  // as the pot's own, once shaped
    return mesh;
}

}  // namespace scenes
