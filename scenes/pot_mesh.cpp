#include "scenes/pot_mesh.h"

#include <cmath>
#include <vector>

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
    std::vector<std::uint32_t> triangles;

    std::uint32_t add(Vector3 position, Vector2 coordinate) {
        vertices.push_back(position);
        uv.push_back(coordinate);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // A quad from its corners in clockwise order as seen from its front.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
};

}  // namespace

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
    auto at = [&](std::uint32_t first, int ring, int column) {
        return first + static_cast<std::uint32_t>(ring * columns + column);
    };

    std::uint32_t outer_wall = wall(outer, kOuterLow, kOuterHigh);
    std::uint32_t inner_wall = wall(inner, kInnerLow, kInnerHigh);
    // The outer wall's triangles come first: drawn before the inner wall, they hide most of
    // its far side from the depth test, so the renderer shades those pixels only once.
    for (int ring = 0; ring < last_ring; ++ring) {
        for (int column = 0; column < shape.segments; ++column) {
            // Seen from outside, the column grows to the right.
            b.quad(at(outer_wall, ring, column), at(outer_wall, ring + 1, column),
                   at(outer_wall, ring + 1, column + 1), at(outer_wall, ring, column + 1));
        }
    }
    for (int ring = 0; ring < last_ring; ++ring) {
        for (int column = 0; column < shape.segments; ++column) {
            // The inner wall faces the axis.
            b.quad(at(inner_wall, ring, column + 1), at(inner_wall, ring + 1, column + 1),
                   at(inner_wall, ring + 1, column), at(inner_wall, ring, column));
        }
    }

    // The rim: an annulus at the top, facing up, with vertices of its own for a flat normal.
    std::uint32_t rim_outer = static_cast<std::uint32_t>(b.vertices.size());
    for (int column = 0; column < columns; ++column)
        b.add(around(column, outer, shape.height), {static_cast<float>(column) / static_cast<float>(shape.segments), kRim});
    std::uint32_t rim_inner = static_cast<std::uint32_t>(b.vertices.size());
    for (int column = 0; column < columns; ++column)
        b.add(around(column, inner, shape.height), {static_cast<float>(column) / static_cast<float>(shape.segments), kRim});
    for (int column = 0; column < shape.segments; ++column) {
        auto c = static_cast<std::uint32_t>(column);
        b.quad(rim_inner + c, rim_inner + c + 1, rim_outer + c + 1, rim_outer + c);
    }

    // The base facing down and the floor facing up, both discs at y = 0.
    auto disc = [&](float radius, bool up) {
        std::uint32_t centre = b.add({0, 0, 0}, {0.5f, kBase});
        std::uint32_t ring = static_cast<std::uint32_t>(b.vertices.size());
        for (int column = 0; column < columns; ++column)
            b.add(around(column, radius, 0.0f), {static_cast<float>(column) / static_cast<float>(shape.segments), kBase});
        for (int column = 0; column < shape.segments; ++column) {
            auto c = static_cast<std::uint32_t>(column);
            if (up)
                b.triangles.insert(b.triangles.end(), {centre, ring + c + 1, ring + c});
            else
                b.triangles.insert(b.triangles.end(), {centre, ring + c, ring + c + 1});
        }
    };
    disc(outer, false);
    disc(inner, true);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "PotTemplate";
    mesh->set_vertices(std::move(b.vertices));
    mesh->set_uv(std::move(b.uv));
    mesh->set_triangles(std::move(b.triangles));
    mesh->recalculate_bounds();
    mesh->recalculate_normals();
    engine::NormalSmoothing().apply(*mesh);  // as the pot's own, once shaped
    return mesh;
}

}  // namespace scenes
