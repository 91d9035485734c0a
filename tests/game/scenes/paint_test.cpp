// Painting the pot: where the brush paints and when, strokes round the spinning pot and over
// the texture's seam, undo-all and undo-last.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paintable.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/scenes/pot_mesh.h"

namespace {

using namespace engine;

const Color kRed{1, 0, 0, 1};

// Turns its object about its up axis, as the wheel turns the pot.
struct Spin : Component {
    // At this rate a full turn takes 360 / 50 = 7.2 seconds.
    float degrees_per_second = 50.0f;
    void on_frame() override {
        // The frame's small turn is multiplied on the left, so it goes about the fixed up axis
        // even if the object is tilted. Scaling by the frame's time keeps the speed the same at
        // any frame rate.
        transform().set_rotation(Quaternion::euler(0, degrees_per_second * Time::delta(), 0) * transform().rotation());
    }
};

// Sets up the least that painting needs: a pot with its wall at radius 1, a camera at z = -6 and a
// brush between them. The ray from the camera through the brush decides where paint lands, and the
// tests judge the result by comparing the texture's pixels with the copy taken before any stroke.
struct PaintTest : ::testing::Test {
    engine::testing::Harness h;
    Paintable* pot = nullptr;
    Camera* camera = nullptr;
    SceneObject* brush = nullptr;
    std::vector<Color32> clean;

    void SetUp() override {
        RenderSystem::get().render_every_frame = false;
        Gestures::set_enabled(true);
        h.load([this](Scene&) {
            auto& object = SceneObject::create("Pot");
            object.add_component<MeshFilter>().set_shared_mesh(scenes::make_pot_mesh());
            object.add_component<MeshRenderer>().set_shared_material(std::make_shared<Material>("Standard"));
            pot = &object.add_component<Paintable>();
            auto& eye = SceneObject::create("Camera");
            eye.transform().set_position({0, 1.5f, -6});
            camera = &eye.add_component<Camera>();
            brush = &SceneObject::create("Brush");
            // The front of the wall is at z = -1, so the brush floats 0.3 before it, on the
            // camera's side.
            brush->transform().set_position({0, 1.5f, -1.3f});
            auto tip_material = std::make_shared<Material>("Standard");
            tip_material->set_color(kRed);
            brush->add_component<MeshRenderer>().set_shared_material(tip_material);
            auto& paint = brush->add_component<PaintBrush>();
            paint.camera = *camera;
            // The brush is its own tip, so the colour of its material is the colour it paints
            // with.
            paint.tip = *brush;
        });
        // Copied only after the load, when the pot and its texture exist; changed_texels()
        // measures every change against it.
        clean = pot->texture()->pixels();
    }
    // One test switches gestures off, and the setting is not held by the fixture, so it is put
    // back even when a test stops half way.
    void TearDown() override { Gestures::set_enabled(true); }

    // The touch's place on the screen does not matter here, as paint goes under the brush object
    // and not under the finger. Both calls use touch id 1, so the end closes the press that the
    // other began.
    void finger_down() { Input::inject_touch(1, {10, 10}, TouchPhase::Began); }
    void finger_up() { Input::inject_touch(1, {10, 10}, TouchPhase::Ended); }

    std::vector<std::pair<int, int>> changed_texels() const {
        std::vector<std::pair<int, int>> out;
        const auto& now = pot->texture()->pixels();
        const int w = pot->texture()->width();
        // Pixels are stored row by row: in a texture 512 wide, index 1030 is column 6 of row 2.
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!(now[i] == clean[i])) out.emplace_back(static_cast<int>(i) % w, static_cast<int>(i) / w);
        return out;
    }
    // Where the brush's ray lands on the pot, in texels.
    Vector2 aim_texel() const {
        // The direction runs from the camera through the brush and is left unnormalised. A miss
        // fails the test but does not stop it.
        const Vector3 eye = camera->transform().position();
        MeshHit hit;
        EXPECT_TRUE(pot->raycast(Ray(eye, brush->transform().position() - eye), hit));
        return {hit.uv.x * static_cast<float>(pot->texture()->width()),
                hit.uv.y * static_cast<float>(pot->texture()->height())};
    }
};

TEST_F(PaintTest, TheRayFindsTheWallAndItsTextureCoordinates) {
    MeshHit hit;
    ASSERT_TRUE(pot->raycast(Ray({0, 1.5f, -6}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f) << "the front of the outer wall, radius 1";
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // The outer wall takes v from 0.30 to 1.0, so half way up is 0.30 + 0.35 = 0.65.
    EXPECT_NEAR(hit.uv.y, 0.30f + 0.70f * 0.5f, 1e-3f) << "half way up the outer wall's band";
    // At the seam u may come out just above 0 or just below 1; taking the distance to the nearer
    // edge accepts both, as 0.0005 and 0.9995 give the same.
    EXPECT_NEAR(std::min(hit.uv.x, 1.0f - hit.uv.x), 0.0f, 1e-3f) << "the seam faces the viewer";
    EXPECT_FALSE(pot->raycast(Ray({3, 1.5f, -6}, {0, 0, 1}), hit));
}

TEST_F(PaintTest, TheBrushPaintsUnderItselfOnlyWithAFingerDownAndGesturesOn) {
    h.step(5);
    EXPECT_TRUE(changed_texels().empty()) << "no finger";
    Gestures::set_enabled(false);
    finger_down();
    h.step(5);
    EXPECT_TRUE(changed_texels().empty()) << "gestures off";
    Gestures::set_enabled(true);
    // The finger has stayed down since gestures were off, so painting starts without a new press.
    // One frame on a still pot leaves paint round a single aim point, which the distance check
    // below relies on.
    h.step();
    const auto changed = changed_texels();
    ASSERT_FALSE(changed.empty());
    const Vector2 aim = aim_texel();
    const float radius = brush->get_component<PaintBrush>()->radius;
    const float w = static_cast<float>(pot->texture()->width());
    for (auto [x, y] : changed) {
        float dx = std::abs(static_cast<float>(x) + 0.5f - aim.x);
        // Columns wrap round the pot: with a width of 512 and the aim at 1, the centre of column
        // 511 is 510.5 away across the texture but only 1.5 over the seam.
        dx = std::min(dx, w - dx);
        ASSERT_LE(std::hypot(dx, static_cast<float>(y) + 0.5f - aim.y), radius + 1.0f) << x << "," << y;
    }
    finger_up();
}

TEST_F(PaintTest, UndoAllTakesBackEveryStroke) {
    finger_down();
    h.step(10);
    // The finger stays down while the brush jumps, so one press leaves paint in two places and
    // both have to go.
    brush->transform().set_position({0.3f, 0.8f, -1.3f});
    h.step(10);
    ASSERT_FALSE(changed_texels().empty());
    Painting::undo_all();
    EXPECT_TRUE(changed_texels().empty());
}

TEST_F(PaintTest, ABrushHeldStillAgainstTheSpinningPotPaintsTheWholeCircle) {
    pot->add_component<Spin>();
    finger_down();
    // One full turn takes 7.2 seconds; the extra tenth makes the end of the circle overlap its
    // start.
    h.step_seconds(360.0 / 50.0 + 0.1);
    // Turning about the up axis changes only the column under the brush, so one row is enough to
    // follow the whole circle.
    const int row = static_cast<int>(aim_texel().y);
    const auto& texture = *pot->texture();
    for (int x = 0; x < texture.width(); ++x) {
        Color32 c = texture.get_pixel(x, row);
        ASSERT_GT(c.r, 240) << "column " << x;
        ASSERT_LT(c.g, 20) << "column " << x;
    }
}

TEST_F(PaintTest, StrokesCrossTheSeamTheShortWay) {
    const auto& texture = *pot->texture();
    const int w = texture.width(), row = texture.height() / 2;
    // The v of the row's centre, so that the paint is centred on the very row whose pixels are
    // read.
    const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(texture.height());
    pot->paint({0.999f, v}, kRed, 6, 0.5f);
    EXPECT_EQ(texture.get_pixel(0, row), Color32(255, 0, 0, 255)) << "a splat on the seam lands on both sides";
    EXPECT_EQ(texture.get_pixel(w - 1, row), Color32(255, 0, 0, 255));
    // Wiped first, or the splat above would already have coloured the seam that the line is meant
    // to reach.
    pot->clear();
    // Over the seam the two ends are 0.06 of the width apart; the long way is 0.94 and would pass
    // through the middle column checked below.
    pot->paint_line({0.97f, v}, {0.03f, v}, kRed, 4, 0.5f);
    EXPECT_EQ(texture.get_pixel(0, row), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture.get_pixel(w / 2, row), clean[static_cast<std::size_t>(row * w + w / 2)])
        << "not the long way across the texture";
}

// One press of the brush along the points (a frame at each), in its tip's colour and size.
struct UndoLast : PaintTest {
    void stroke(std::initializer_list<Vector3> points, float radius, Color color) {
        auto& paint = *brush->get_component<PaintBrush>();
        paint.radius = radius;
        brush->get_component<MeshRenderer>()->shared_material()->set_color(color);
        // Placed before the finger goes down, so the stroke starts at its own first point and not
        // where the last one ended. The list must hold at least one point.
        brush->transform().set_position(*points.begin());
        finger_down();
        for (const Vector3& p : points) {
            brush->transform().set_position(p);
            h.step();
        }
        finger_up();
        // The finger is up for two frames, which keeps the next call a separate stroke for
        // undo_last().
        h.step(2);
    }
    // Returns a copy, so a saved state stays as it was while painting goes on.
    std::vector<Color32> pixels() const { return pot->texture()->pixels(); }
};

TEST_F(UndoLast, TakesBackTheNewestStrokeAloneAndRepaintsTheOthersExactly) {
    pot->add_component<Spin>();  // every frame paints a line round the pot as well
    // Entry i holds the texture after stroke i + 1; undoing must walk back through these states
    // exactly.
    std::vector<std::vector<Color32>> after;
    stroke({{0, 1.5f, -1.3f}, {0.1f, 1.6f, -1.3f}, {0.2f, 1.7f, -1.3f}}, 14, kRed);
    after.push_back(pixels());
    // Over the first, in another colour and size, with a jump that breaks it in two runs.
    stroke({{0.15f, 1.65f, -1.3f}, {0.2f, 1.6f, -1.3f}, {0.5f, 0.6f, -1.3f}, {0.5f, 0.7f, -1.3f}}, 22,
           {0, 0, 1, 1});
    after.push_back(pixels());
    stroke({{-0.3f, 1.0f, -1.3f}, {-0.2f, 1.65f, -1.3f}}, 8, {0, 1, 0, 1});
    // Makes sure that the third stroke left paint, as otherwise the first undo would prove
    // nothing.
    ASSERT_NE(pixels(), after.back());

    EXPECT_TRUE(Painting::undo_last());
    EXPECT_EQ(pixels(), after[1]);
    EXPECT_TRUE(Painting::undo_last());
    EXPECT_EQ(pixels(), after[0]) << "the first stroke is whole again where the second lay over it";
    EXPECT_TRUE(Painting::undo_last());
    EXPECT_TRUE(changed_texels().empty());
    EXPECT_FALSE(Painting::undo_last()) << "nothing left to take back";
    EXPECT_TRUE(changed_texels().empty());
}

TEST_F(UndoLast, AfterUndoAllThereIsNothingToTakeBack) {
    stroke({{0, 1.5f, -1.3f}, {0.1f, 1.6f, -1.3f}}, 14, kRed);
    // A single point is a stroke of one frame, which undo_all() must forget like a longer one.
    stroke({{0.3f, 0.8f, -1.3f}}, 14, kRed);
    Painting::undo_all();
    EXPECT_FALSE(Painting::undo_last());
    EXPECT_TRUE(changed_texels().empty());
}

}  // namespace
