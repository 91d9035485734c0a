// The pot's coarser triangles for the renderer: wound as the template's, a quarter as many,
// and a shaped pot drawn through them covers nearly the same pixels as through its own.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "game/scenes/pot_mesh.h"

namespace {

using namespace engine;

TEST(PotTriangles, EveryOtherRingAndColumnIsAQuarterWoundAsTheTemplate) {
    const scenes::PotShape shape;
    auto mesh = scenes::make_pot_mesh(shape);
    EXPECT_EQ(scenes::pot_triangles(shape, 1), mesh->triangles()) << "step 1 is the template's own";
    const auto coarse = scenes::pot_triangles(shape, 2);
    // Two walls, each with rings - 1 bands of segments quads, two triangles to a quad. With 61
    // rings and 64 segments that is 15360 wall triangles, plus 256 for the caps.
    const auto walls = static_cast<std::size_t>(2 * (shape.rings - 1) * shape.segments * 2);
    const auto caps = static_cast<std::size_t>(4 * shape.segments);  // the rim's quads and the two discs
    EXPECT_EQ(mesh->triangles().size(), 3 * (walls + caps));
    // Step 2 halves the walls in both directions but the caps only around the circle, so the total
    // is slightly over a quarter: 3840 + 128 = 3968 triangles against 15616. Each triangle takes
    // three indices.
    EXPECT_EQ(coarse.size(), 3 * (walls / 4 + caps / 2));
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    for (std::size_t i = 0; i < coarse.size(); i += 3) {
        // The cross product of two edges points the way the index order faces. Its dot with each
        // corner's normal must be strictly positive, so a flipped triangle fails, and so does one
        // collapsed to zero area.
        const Vector3 face = Vector3::cross(v[coarse[i + 1]] - v[coarse[i]], v[coarse[i + 2]] - v[coarse[i]]);
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_GT(Vector3::dot(face, n[coarse[i + k]]), 0.0f) << "triangle " << i / 3 << " faces its vertices' way";
    }
    // The last case needs 62 rings: 61 intervals leave a remainder of 1 when divided by 4, while
    // 64 segments divide evenly, so only the ring check can reject it.
    for (int step : {0, 7, 4})  // 7 divides neither 60 intervals nor 64 segments, 4 only the segments
        EXPECT_THROW(scenes::pot_triangles({2.0f, 3.0f, 64, step == 4 ? 62 : 61}, step), ArgumentError);
}

// A shaped pot, waisted and flared, lit, drawn through its own triangles and through the
// coarse ones.
TEST(PotTriangles, AShapedPotDrawnThroughThemCoversNearlyTheSamePixels) {
    engine::testing::Harness h;
    RenderSystem::get().render_every_frame = false;
    const scenes::PotShape shape;
    auto mesh = scenes::make_pot_mesh(shape);
    std::vector<Vector3> shaped = mesh->vertices();
    for (Vector3& p : shaped) {
        // The factor depends on height alone, so vertices sharing a position stay together. It
        // lies between 0.55 and 1.45, so the wall never reaches the axis or turns inside out.
        const float radius = 1.0f + 0.3f * std::sin(p.y * 2.2f) - 0.15f * std::cos(p.y * 4.5f);
        p = Vector3(p.x * radius, p.y, p.z * radius);
    }
    mesh->set_vertices(std::move(shaped));
    // Both pictures are lit from these normals, so they must be rebuilt after the vertices move
    // and before the first render.
    mesh->recalculate_normals();
    auto& pot = SceneObject::create("Pot");
    auto& filter = pot.add_component<MeshFilter>();
    filter.set_shared_mesh(mesh);
    auto clay = std::make_shared<Material>("Standard");
    clay->set_color({0.55f, 0.37f, 0.28f, 1});
    pot.add_component<MeshRenderer>().set_shared_material(clay);
    SceneObject::create("Sun").add_component<Light>().transform().set_rotation(Quaternion::euler(45, -35, 0));
    auto& eye = SceneObject::create("Camera");
    eye.transform().set_position({0, 4.0f, -7.5f});
    eye.transform().set_rotation(Quaternion::euler(18, 0, 0));
    Camera& camera = eye.add_component<Camera>();
    camera.background_color = Color::black();
    camera.target_texture = std::make_shared<RenderTarget>(360, 640);

    auto picture = [&] {
        camera.render();
        Texture out(360, 640);
        // read_pixels takes from the active target, so the camera's is made active for the read
        // and released afterwards.
        RenderTarget::set_active(camera.target_texture.get());
        out.read_pixels(0, 0, 360, 640, 0, 0);
        RenderTarget::set_active(nullptr);
        return out.pixels();
    };
    // Taken before the filter gets the coarse triangles, because both pictures come from the same
    // object.
    const auto fine = picture();
    filter.set_render_triangles({scenes::pot_triangles(shape, 2)});
    const auto coarse = picture();
    int pot_pixels = 0, silhouette_changed = 0, shade_changed = 0;
    const Color32 black(0, 0, 0, 255);
    for (std::size_t i = 0; i < fine.size(); ++i) {
        const bool in_fine = !(fine[i] == black), in_coarse = !(coarse[i] == black);
        pot_pixels += in_fine ? 1 : 0;
        // A pixel covered in only one picture counts towards the outline alone, never as a shade
        // change.
        if (in_fine != in_coarse) {
            ++silhouette_changed;
        } else if (in_fine) {
            const int d = std::max({std::abs(fine[i].r - coarse[i].r), std::abs(fine[i].g - coarse[i].g),
                                    std::abs(fine[i].b - coarse[i].b)});
            // The largest channel difference decides: 7 steps in red alone counts, 6 in all three
            // does not.
            shade_changed += d > 6 ? 1 : 0;
        }
    }
    // Makes sure the pot is large in view, so the limits below mean something: at 20001 pixels
    // they are 200 and 400.
    ASSERT_GT(pot_pixels, 20000);
    EXPECT_LT(silhouette_changed, pot_pixels / 100) << "the outline moves by under a pixel here and there";
    EXPECT_LT(shade_changed, pot_pixels / 50) << "the shading is the full mesh's normals, interpolated";
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
