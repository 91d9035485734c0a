// Kept backdrops: a camera that starts a frame from its kept picture of the things that stay
// put gives the same pixels as one that draws them all again, whatever changed since; it keeps
// the picture once it has drawn the same backdrop twice in a row, and starts from it only
// while nothing that shows in it changed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "render_test_support.h"

namespace engine {
namespace {

using namespace render_testing;
using testing::Harness;

std::shared_ptr<Material> lit(Color color, float glossiness) {
    auto m = material("Standard", color);
    m->set_float("_Glossiness", glossiness);
    return m;
}

struct Studio {
    SceneObject* floor;
    SceneObject* ball;   // backdrop, textured
    SceneObject* pot;    // drawn every frame, in front of both and cutting into the floor
    SceneObject* glass;  // blended, over all of them
    SceneObject* sun;
    std::shared_ptr<Material> floor_material;
    std::shared_ptr<Texture> ball_texture;
    Camera* camera;

    Studio() {
        floor_material = lit({0.55f, 0.38f, 0.26f, 1}, 0.2f);
        floor = &add_shape("Floor", primitives::cube(), floor_material, {0, -1.0f, 6});
        floor->transform().set_local_scale({8, 0.5f, 8});
        ball_texture = std::make_shared<Texture>(8, 8);
        ball_texture->fill({200, 210, 220, 255});
        auto ball_material = lit({1, 1, 1, 1}, 0.6f);
        ball_material->set_texture("_MainTex", ball_texture);
        ball = &add_shape("Ball", primitives::sphere(), ball_material, {-1.0f, 0.0f, 7});
        ball->transform().set_local_scale({1.5f, 1.5f, 1.5f});
        for (SceneObject* still : {floor, ball}) still->get_component<MeshRenderer>()->backdrop = true;
        pot = &add_shape("Pot", primitives::sphere(16, 12), lit({0.7f, 0.4f, 0.3f, 1}, 0.45f), {0.8f, -0.6f, 5});
        glass = &add_shape("Glass", primitives::cube(), material("Transparent/Diffuse", {0.6f, 0.8f, 1.0f, 0.4f}),
                           {0.2f, 0.2f, 4});
        sun = &SceneObject::create("Sun");
        sun->add_component<Light>();
        sun->transform().set_rotation(Quaternion::euler(45, -35, 0));
        camera = &add_camera({0, 0.5f, 0}, 96, 128);
        camera->transform().set_rotation(Quaternion::euler(8, 0, 0));
    }
};

TEST(Backdrop, StartingFromTheKeptPictureDrawsWhatDrawingItAllDraws) {
    Harness h;
    RenderSystem& renderer = RenderSystem::get();
    renderer.render_every_frame = false;
    Studio s;
    std::shared_ptr<Mesh> floor_mesh = s.floor->get_component<MeshFilter>()->mesh();
    const struct {
        const char* edit;
        std::function<void()> apply;
        bool kept;  // the frames start from the kept picture
    } steps[] = {
        {"the first frame", [] {}, false},
        {"nothing", [] {}, true},
        // Back and aside, behind where it was: the kept depth, not the last frame's, must hide it.
        {"the pot moved", [&] { s.pot->transform().set_position({1.1f, -0.6f, 5.6f}); }, true},
        {"the blended glass turned", [&] { s.glass->transform().set_rotation(Quaternion::euler(0, 30, 10)); }, true},
        {"the camera moved", [&] { s.camera->transform().set_position({0.1f, 0.5f, 0}); }, false},
        {"nothing again", [] {}, true},
        {"the camera's view widened", [&] { s.camera->field_of_view = 64.0f; }, false},
        {"the light turned", [&] { s.sun->transform().set_rotation(Quaternion::euler(50, -35, 0)); }, false},
        {"the light dimmed", [&] { s.sun->get_component<Light>()->intensity = 0.8f; }, false},
        {"the ambient light", [] { RenderSettings::set_ambient_light({0.3f, 0.3f, 0.32f, 1}); }, false},
        {"the background colour", [&] { s.camera->background_color = {0.1f, 0.2f, 0.3f, 1}; }, false},
        {"the floor's colour, by a hair", [&] { s.floor_material->set_color({0.55f, 0.38f, 0.2601f, 1}); }, false},
        {"the floor's gloss", [&] { s.floor_material->set_float("_Glossiness", 0.5f); }, false},
        {"the ball moved", [&] { s.ball->transform().set_position({-1.1f, 0.0f, 7}); }, false},
        {"the floor's mesh edited",
         [&] {
             std::vector<Vector3> v = floor_mesh->vertices();
             for (Vector3& p : v) p.y *= 1.2f;
             floor_mesh->set_vertices(std::move(v));
         },
         false},
        {"the ball's texture painted", [&] { s.ball_texture->set_pixel(3, 3, {250, 40, 40, 255}); }, false},
        {"the ball's texture sampled otherwise", [&] { s.ball_texture->filter = FilterMode::Point; }, false},
        {"the ball hidden", [&] { s.ball->set_active(false); }, false},
        {"nothing, the ball still hidden", [] {}, true},
        {"the ball shown", [&] { s.ball->set_active(true); }, false},
        {"a larger target", [&] { s.camera->target_texture = std::make_shared<RenderTarget>(120, 160); }, false},
        {"nothing at last", [] {}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        step.apply();
        // Two frames: after a change the first draws the backdrop and the second keeps it.
        const std::uint64_t restored = renderer.backdrops_restored();
        renderer.keep_backdrops = true;
        s.camera->render();
        const Picture first = read_picture(s.camera->target_texture.get());
        s.camera->render();
        const Picture second = read_picture(s.camera->target_texture.get());
        EXPECT_EQ(renderer.backdrops_restored() - restored, step.kept ? 2u : 0u);
        renderer.keep_backdrops = false;
        s.camera->render();
        const Picture drawn = read_picture(s.camera->target_texture.get());
        for (const Picture* kept : {&first, &second}) {
            ASSERT_EQ(kept->pixels.size(), drawn.pixels.size());
            int differing = 0;
            for (std::size_t i = 0; i < drawn.pixels.size(); ++i) differing += kept->pixels[i] == drawn.pixels[i] ? 0 : 1;
            EXPECT_EQ(differing, 0);
        }
    }
    // The scene shows what it should: the floor, the ball and the pot, not only the background.
    const Silhouette seen = silhouette(read_picture(s.camera->target_texture.get()), kBackground);
    EXPECT_GT(seen.count, 96 * 128 / 2);
    EXPECT_TRUE(h.errors().empty());
}

// The screen too, resized headless; and a camera that draws over another's picture keeps
// nothing (what it starts from is not its own).
TEST(Backdrop, TheScreenIsKeptAndAResizeDrawsItAgain) {
    Harness h;
    RenderSystem& renderer = RenderSystem::get();
    renderer.render_every_frame = false;
    Studio s;
    s.camera->target_texture = nullptr;
    Screen::set_size(90, 160);
    auto frame = [&](bool keep) {
        renderer.keep_backdrops = keep;
        s.camera->render();
        return read_picture(nullptr).pixels;
    };
    frame(true);
    const std::uint64_t before = renderer.backdrops_restored();
    EXPECT_EQ(frame(true), frame(false)) << "drawn again, and kept";
    EXPECT_EQ(renderer.backdrops_restored(), before);
    EXPECT_EQ(frame(true), frame(false));
    EXPECT_EQ(renderer.backdrops_restored(), before + 1);
    Screen::set_size(100, 150);
    EXPECT_EQ(frame(true), frame(false));
    EXPECT_EQ(frame(true), frame(false));
    EXPECT_EQ(renderer.backdrops_restored(), before + 1) << "a new size is drawn, then kept";
    EXPECT_EQ(frame(true), frame(false));
    EXPECT_EQ(renderer.backdrops_restored(), before + 2);

    s.camera->clear_flags = CameraClear::DepthOnly;
    frame(true);
    frame(true);
    frame(true);
    EXPECT_EQ(renderer.backdrops_restored(), before + 2);
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace engine
