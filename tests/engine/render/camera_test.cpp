// Cameras: their maths, and what the pixels they render show of it: where a shape lands,
// how big it is for a field of view, which layers they draw and in which order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/testing/harness.h"
#include "render_test_support.h"

namespace engine {
namespace {

using render_testing::add_camera;
using render_testing::add_shape;
using render_testing::kBackground;
using render_testing::material;
using render_testing::near;
using render_testing::read_picture;
using render_testing::silhouette;
using testing::Harness;

float tan_half(float fov_degrees) {
    return std::tan(fov_degrees * mathf::deg2rad * 0.5f);
}

// A camera placed and turned so that no axis of its maths lines up with the world's.
Camera& turned_camera(int width, int height) {
    Camera& camera = add_camera({0.7f, 1.2f, -5.0f}, width, height);
    camera.transform().set_rotation(Quaternion::euler(12, -9, 7));
    camera.field_of_view = 50;
    return camera;
}

TEST(CameraMaths, TheRayThroughTheMiddleOfTheScreenIsTheCamerasForward) {
    Harness h;
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{37, 23}}) {
        Camera& camera = turned_camera(width, height);
        Ray ray = camera.screen_point_to_ray({width * 0.5f, height * 0.5f, 0});
        EXPECT_TRUE(near(ray.direction, camera.transform().forward(), 1e-5f));
        // It starts on the near plane, on the camera's axis.
        EXPECT_TRUE(near(
            ray.origin,
            camera.transform().position() + camera.transform().forward() * camera.near_clip_plane,
            1e-5f));
    }
}

TEST(CameraMaths, WorldToScreenAndScreenToWorldUndoEachOther) {
    Harness h;
    Camera& camera = turned_camera(37, 23);
    const Vector3 world_points[] = {{0, 0, 0}, {1.5f, -0.5f, 2}, {-3, 2, 20}, {0.7f, 1.2f, -4}};
    for (Vector3 p : world_points) {
        Vector3 screen = camera.world_to_screen_point(p);
        EXPECT_TRUE(near(camera.screen_to_world_point(screen), p, 1e-4f)) << "from " << p;
    }
    const Vector3 screen_points[] = {{0, 0, 1}, {37, 23, 5}, {18.5f, 11.5f, 0.3f}, {3, 20, 100}};
    for (Vector3 s : screen_points) {
        Vector3 world = camera.screen_to_world_point(s);
        EXPECT_TRUE(near(camera.world_to_screen_point(world), s, 1e-3f)) << "from " << s;
        // And the ray through the same screen point passes through it.
        Ray ray = camera.screen_point_to_ray(s);
        Vector3 off_ray = Vector3::cross(world - ray.origin, ray.direction);
        EXPECT_LT(off_ray.magnitude(), 1e-3f * std::max(1.0f, s.z)) << "from " << s;
    }
}

TEST(CameraMaths, TheEdgesOfTheViewAreTheEdgesOfTheScreen) {
    Harness h;
    Camera& camera = add_camera({0, 0, 0}, 300, 100);
    camera.field_of_view = 40;
    float y = 10 * tan_half(40);
    float x = y * 3;  // aspect 3
    EXPECT_TRUE(near(camera.world_to_screen_point({x, y, 10}), {300, 100, 10}, 1e-3f));
    EXPECT_TRUE(near(camera.world_to_screen_point({-x, -y, 10}), {0, 0, 10}, 1e-3f));
    // A point behind the camera has a negative distance.
    EXPECT_LT(camera.world_to_screen_point({0, 0, -1}).z, 0);
}

TEST(CameraMaths, TheAspectComesFromTheTargetOrElseTheScreen) {
    Harness h;
    Camera& camera = add_camera({0, 0, 0}, 300, 100);
    EXPECT_FLOAT_EQ(camera.aspect(), 3.0f);
    EXPECT_EQ(camera.pixel_width(), 300);
    camera.target_texture = nullptr;
    EXPECT_FLOAT_EQ(camera.aspect(), 720.0f / 1280.0f);
    Screen::set_size(1280, 720);
    EXPECT_FLOAT_EQ(camera.aspect(), 1280.0f / 720.0f);
    EXPECT_EQ(camera.pixel_height(), 720);
    // The projection follows: a unit square at distance 1 spans the same pixels across and up.
    camera.field_of_view = 90;
    Vector3 corner = camera.world_to_screen_point({1, 1, 1});
    EXPECT_NEAR(corner.x - 640, corner.y - 360, 1e-3f);
}

// A camera that keeps the width of 9:16: on a taller picture the same world width spans the
// picture's width, the vertical view grows; on a wider one it is the vertical view that stays.
TEST(CameraMaths, KeepingTheWidthOfAnAspectWidensTheViewOnNarrowerPicturesOnly) {
    Harness h;
    const struct {
        int width, height;
        float fov;  // in effect
    } cases[] = {{900, 1600, 60.0f}, {900, 2100, 2.0f * std::atan(tan_half(60) * (2100.0f / 1600.0f)) * mathf::rad2deg},
                 {1200, 1600, 60.0f}, {1600, 900, 60.0f}};
    for (const auto& c : cases) {
        Camera& camera = add_camera({0, 0, 0}, c.width, c.height);
        camera.field_of_view = 60;
        camera.keep_width_below_aspect = 9.0f / 16.0f;
        EXPECT_NEAR(camera.vertical_field_of_view(), c.fov, 1e-3f) << c.width << " x " << c.height;
        // The edges of the view are the edges of the picture, with the field in effect.
        const float y = 10 * tan_half(c.fov), x = y * camera.aspect();
        EXPECT_TRUE(near(camera.world_to_screen_point({x, y, 10}), {static_cast<float>(c.width),
                                                                   static_cast<float>(c.height), 10},
                         1e-2f))
            << c.width << " x " << c.height;
        const Vector3 back = camera.screen_to_world_point({0, 0, 10});
        EXPECT_NEAR(back.x, -x, 1e-3f);
        EXPECT_NEAR(back.y, -y, 1e-3f);
    }
}

// The area centroid of the convex hull of points on the screen.
Vector2 hull_centroid(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // lower half, then upper
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
        double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    return Vector2(static_cast<float>(cx / (3 * area)), static_cast<float>(cy / (3 * area)));
}

// Off the middle of a turned camera's view: the cube's pixels are centred where the camera's
// maths puts the outline of its corners, and its centre's pixel is the cube's. Seen through a
// long lens from afar, perspective hardly moves that outline off the projected centre.
TEST(CameraRendering, ALitCubeLandsWhereTheCameraProjectsIt) {
    struct Case {
        Vector3 seen_at;  // the cube's centre in the camera's space
        float fov;
        bool far;  // near by, perspective moves the outline's centre pixels off the centre's
    };
    const Case cases[] = {{{0.6f, 1.5f, 6.0f}, 50, false}, {{1.5f, -2.5f, 40.0f}, 15, true}};
    for (const Case& c : cases) {
        Harness h;
        Camera& camera = turned_camera(1, 1);
        camera.field_of_view = c.fov;
        camera.target_texture = nullptr;  // the screen, rendered by the frame
        const Vector3 centre = camera.transform().transform_point(c.seen_at);
        const float size = 0.8f;
        SceneObject& cube =
            add_shape("Cube", primitives::cube(size), material("Standard", Color::white()), centre);
        cube.transform().set_rotation(Quaternion::euler(20, 30, 0));
        SceneObject::create("Sun").add_component<Light>().transform().set_rotation(
            Quaternion::euler(50, -30, 0));
        h.step();

        auto picture = read_picture(nullptr);
        auto shape = silhouette(picture, kBackground);
        ASSERT_GT(shape.count, 1000);
        std::vector<Vector2> corners;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    Vector3 s = camera.world_to_screen_point(
                        cube.transform().transform_point(Vector3(x, y, z) * size));
                    corners.emplace_back(s.x, s.y);
                }
        Vector2 outline = hull_centroid(corners);
        EXPECT_NEAR(shape.centre_x, outline.x, 0.5) << c.seen_at;
        EXPECT_NEAR(shape.centre_y, outline.y, 0.5) << c.seen_at;
        EXPECT_GT(outline.x, picture.width * 0.6) << "off the middle";

        Vector3 expected = camera.world_to_screen_point(centre);
        EXPECT_NE(picture.at(static_cast<int>(expected.x), static_cast<int>(expected.y)),
                  kBackground);
        if (c.far) {
            EXPECT_NEAR(shape.centre_x, expected.x, 2.0) << c.seen_at;
            EXPECT_NEAR(shape.centre_y, expected.y, 2.0) << c.seen_at;
        }
    }
}

// A white cube under a tinted sun shining straight down and a dimmer light shining at its
// front. Only the brightest light counts: the top gets the ambient and the sun's colour x
// intensity, the front the ambient alone; with the sun off, the other light takes over.
TEST(CameraRendering, TheBrightestLightLightsTheFacesTurnedToIt) {
    // Turns that take the cube onto itself, so only its normals tell them apart.
    for (Vector3 turn :
         {Vector3(0, 0, 0), Vector3(90, 0, 0), Vector3(0, 90, 0), Vector3(0, 0, -90)}) {
        Harness h;
        add_shape("Cube", primitives::cube(), material("Standard", Color::white()), {0, 0, 0})
            .transform()
            .set_rotation(Quaternion::euler(turn));
        auto& sun = SceneObject::create("Sun").add_component<Light>();
        sun.transform().set_rotation(Quaternion::euler(90, 0, 0));
        sun.color = Color(1.0f, 0.8f, 0.6f);
        sun.intensity = 0.5f;
        auto& fill = SceneObject::create("Fill").add_component<Light>();  // along +z
        fill.intensity = 0.3f;
        Camera& camera = add_camera({0, 3, -3}, 120, 120);
        camera.transform().set_rotation(Quaternion::euler(45, 0, 0));  // looking down at the cube

        const Color ambient = RenderSettings::ambient_light();
        auto expect_face = [&](Vector3 face_centre, Color light, const char* what) {
            camera.render();
            auto picture = read_picture(camera.target_texture.get());
            Vector3 s = camera.world_to_screen_point(face_centre);
            Color seen = picture.at(static_cast<int>(s.x), static_cast<int>(s.y)).to_color();
            Color expected = ambient + light;
            expected.a = 1.0f;
            // The highlight and the ambient light's share of it add a few per cent at most.
            EXPECT_TRUE(near(seen, expected, 0.05f * ambient.r + 2.0f / 255)) << what << turn;
            EXPECT_GE(seen.r, expected.r - 1.0f / 255) << what << turn;
        };
        const Color sunlight = sun.color * sun.intensity;
        const Color dark{0, 0, 0, 0};
        expect_face({0, 0.5f, 0}, sunlight, "top, in the sun");
        expect_face({0, 0, -0.5f}, dark, "front, square to the sun");
        sun.set_enabled(false);
        expect_face({0, 0.5f, 0}, dark, "top, the sun off");
        expect_face({0, 0, -0.5f}, Color::white() * 0.3f, "front, in the other light");
    }
}

// A sphere lit from one side is bright on that side and dark on the other, as the camera
// sees it: the light's direction, the normals and the screen agree on left and right.
TEST(CameraRendering, ASphereIsBrightOnTheSideTheLightComesFrom) {
    struct Case {
        Vector3 light_euler;
        Vector3 lit_side;  // the sphere's side the light comes from, towards the camera a bit
    };
    const Case cases[] = {
        {{0, -90, 0}, {1, 0, -0.5f}},  // shining along -x: from the right
        {{0, 90, 0}, {-1, 0, -0.5f}},
        {{90, 0, 0}, {0, 1, -0.5f}},  // straight down
        {{-90, 0, 0}, {0, -1, -0.5f}},
    };
    Harness h;
    add_shape("Ball", primitives::sphere(), material("Standard", Color::white()), {0, 0, 3});
    auto& sun = SceneObject::create("Sun").add_component<Light>();
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    for (const Case& c : cases) {
        sun.transform().set_rotation(Quaternion::euler(c.light_euler));
        camera.render();
        auto picture = read_picture(camera.target_texture.get());
        auto on_sphere = [&](Vector3 side) {
            Vector3 s = camera.world_to_screen_point(Vector3(0, 0, 3) + side.normalized() * 0.45f);
            return static_cast<int>(picture.at(static_cast<int>(s.x), static_cast<int>(s.y)).r);
        };
        Vector3 away(-c.lit_side.x, -c.lit_side.y, c.lit_side.z);
        EXPECT_GT(on_sphere(c.lit_side), 200) << c.light_euler;
        EXPECT_LT(on_sphere(away), 60) << c.light_euler;
    }
}

TEST(CameraRendering, DoublingTheFieldOfViewShrinksAShapeByTheRatioOfTheTangents) {
    struct Case {
        float narrow, wide;
    };
    for (Case c : {Case{20, 40}, Case{30, 60}, Case{45, 90}}) {
        Harness h;
        // Square to the camera, so the front face is the silhouette: at 3.5 m, 1 m high.
        add_shape("Cube", primitives::cube(), material("Unlit/Color", Color::white()), {0, 0, 4});
        Camera& camera = add_camera({0, 0, 0}, 200, 300);
        auto height_at = [&](float fov) {
            camera.field_of_view = fov;
            camera.render();
            return silhouette(read_picture(camera.target_texture.get()), kBackground).height();
        };
        int narrow = height_at(c.narrow);
        int wide = height_at(c.wide);
        EXPECT_NEAR(narrow, 300.0f / (2 * 3.5f * tan_half(c.narrow)), 2) << c.narrow;
        EXPECT_NEAR(static_cast<float>(wide) / static_cast<float>(narrow),
                    tan_half(c.narrow) / tan_half(c.wide),
                    0.1f * tan_half(c.narrow) / tan_half(c.wide))
            << c.narrow << " to " << c.wide;
    }
}

TEST(CameraRendering, TheCullingMaskLeavesOtherLayersOut) {
    constexpr int kOther = 9;
    struct Case {
        std::uint32_t mask;
        bool left, right;  // whether each shape shows
    };
    const Case cases[] = {
        {Layers::kEverything, true, true},
        {Layers::bit(Layers::kDefault), true, false},
        {Layers::bit(kOther), false, true},
        {Layers::bit(Layers::kDefault) | Layers::bit(kOther), true, true},
        {0, false, false},
    };
    Harness h;
    auto white = material("Unlit/Color", Color::white());
    add_shape("Left", primitives::cube(), white, {-1, 0, 5});
    add_shape("Right", primitives::cube(), white, {1, 0, 5}).set_layer(kOther);
    Camera& camera = add_camera({0, 0, 0}, 64, 32);
    for (const Case& c : cases) {
        camera.culling_mask = c.mask;
        camera.render();
        auto picture = read_picture(camera.target_texture.get());
        int left = 0, right = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) == kBackground) continue;
                (x < picture.width / 2 ? left : right)++;
            }
        }
        EXPECT_EQ(left > 0, c.left) << "mask " << c.mask;
        EXPECT_EQ(right > 0, c.right) << "mask " << c.mask;
    }
}

TEST(CameraRendering, OfTwoCamerasOnOneTargetTheDeeperOneDrawsLast) {
    struct Case {
        float red_depth, blue_depth;
        Color32 expected;
    };
    const Case cases[] = {
        {1, 0, {255, 0, 0, 255}},
        {0, 1, {0, 0, 255, 255}},
        {-5, -6, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Harness h;
        auto target = std::make_shared<RenderTarget>(8, 8);
        Camera& red = add_camera({0, 0, 0}, 1, 1);
        red.target_texture = target;
        red.background_color = Color::red();
        red.depth = c.red_depth;
        Camera& blue = add_camera({0, 0, 0}, 1, 1);
        blue.target_texture = target;
        blue.background_color = Color::blue();
        blue.depth = c.blue_depth;
        h.step();
        EXPECT_EQ(read_picture(target.get()).at(4, 4), c.expected)
            << c.red_depth << " against " << c.blue_depth;
    }
}

TEST(CameraRendering, ACameraThatClearsOnlyDepthDrawsOverTheOneBefore) {
    Harness h;
    auto target = std::make_shared<RenderTarget>(64, 32);
    add_shape("Left", primitives::cube(), material("Unlit/Color", Color::red()), {-1, 0, 5});
    add_shape("Right", primitives::cube(), material("Unlit/Color", Color::green()), {1, 0, 5})
        .set_layer(Layers::kModel);
    Camera& under = add_camera({0, 0, 0}, 1, 1);
    under.target_texture = target;
    under.culling_mask = Layers::bit(Layers::kDefault);
    Camera& over = add_camera({0, 0, 0}, 1, 1);
    over.target_texture = target;
    over.culling_mask = Layers::bit(Layers::kModel);
    over.clear_flags = CameraClear::DepthOnly;
    over.depth = 1;
    h.step();

    auto picture = read_picture(target.get());
    Vector3 left = under.world_to_screen_point({-1, 0, 5});
    Vector3 right = under.world_to_screen_point({1, 0, 5});
    EXPECT_EQ(picture.at(static_cast<int>(left.x), static_cast<int>(left.y)), Color32(255, 0, 0));
    EXPECT_EQ(picture.at(static_cast<int>(right.x), static_cast<int>(right.y)), Color32(0, 255, 0));
    EXPECT_EQ(picture.at(0, 0), kBackground);
}

}  // namespace
}  // namespace engine
