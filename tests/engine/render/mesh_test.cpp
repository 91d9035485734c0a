// Meshes: bounds, normals, triangle checks, the primitives' winding, and the mesh filter's
// private copy.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/errors.h"
#include "engine/math/mathf.h"
#include "engine/render/layers.h"
#include "engine/render/mesh.h"
#include "engine/render/normal_smoothing.h"
#include "engine/render/mesh_filter.h"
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

TEST(Mesh, RecalculateBoundsHoldsEveryVertex) {
    Mesh mesh;
    mesh.recalculate_bounds();
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());

    mesh.set_vertices({{1, 2, 3}, {-1, 5, 0}, {4, -2, 1}});
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero()) << "kept until recalculated";
    mesh.recalculate_bounds();
    EXPECT_TRUE(near(mesh.bounds().min(), {-1, -2, 0}, 1e-6f));
    EXPECT_TRUE(near(mesh.bounds().max(), {4, 5, 3}, 1e-6f));

    EXPECT_TRUE(near(primitives::cube(2).get()->bounds().extents, {1, 1, 1}, 1e-6f));
    EXPECT_TRUE(near(primitives::sphere().get()->bounds().extents, {0.5f, 0.5f, 0.5f}, 1e-3f));
    EXPECT_TRUE(near(primitives::plane(4).get()->bounds().extents, {2, 0, 2}, 1e-6f));
}

TEST(Mesh, RecalculatedNormalsOfTheCubePointOutOfItsFaces) {
    auto cube = primitives::cube();
    std::vector<Vector3> built = cube->normals();
    cube->set_normals({});
    cube->recalculate_normals();
    ASSERT_EQ(cube->normals().size(), cube->vertex_count());
    for (std::size_t i = 0; i < cube->vertex_count(); ++i) {
        // Each face has its own vertices, so a vertex's normal is its face's.
        const Vector3& v = cube->vertices()[i];
        Vector3 axis = std::fabs(v.x) > 0.49f && std::fabs(built[i].x) > 0.5f ? Vector3(v.x, 0, 0)
                       : std::fabs(v.y) > 0.49f && std::fabs(built[i].y) > 0.5f
                           ? Vector3(0, v.y, 0)
                           : Vector3(0, 0, v.z);
        EXPECT_TRUE(near(cube->normals()[i], axis.normalized(), 1e-6f)) << "vertex " << v;
        EXPECT_TRUE(near(cube->normals()[i], built[i], 1e-6f)) << "vertex " << v;
    }
}

// The seam's and the poles' vertices are doubled, so each has the triangles on one side
// only and leans by up to half a segment; one vertex of each pole lies only in triangles of
// no area and has no normal.
TEST(Mesh, RecalculatedNormalsOfTheSphereLeanOutwards) {
    const int segments = 16;
    auto sphere = primitives::sphere(segments, 12);
    sphere->recalculate_normals();
    const float half_segment = std::cos(mathf::pi / segments + 0.01f);
    int without = 0;
    for (std::size_t i = 0; i < sphere->vertex_count(); ++i) {
        const Vector3& v = sphere->vertices()[i];
        const Vector3& n = sphere->normals()[i];
        if (n == Vector3::zero()) {
            ++without;
            EXPECT_NEAR(std::fabs(v.y), 0.5f, 1e-6f) << v;
            continue;
        }
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f) << v;
        bool one_sided = (std::fabs(v.x) < 1e-5f && v.z > 0) || std::fabs(v.y) > 0.4999f;
        EXPECT_GT(Vector3::dot(n, v.normalized()), one_sided ? half_segment : 0.995f) << v;
    }
    EXPECT_LE(without, 2);
}

TEST(Mesh, SetTrianglesRefusesWhatDoesNotFitAndKeepsTheOldOnes) {
    auto mesh = primitives::cube();
    const std::vector<std::uint32_t> before = mesh->triangles();
    std::uint64_t version = mesh->version();
    auto n = static_cast<std::uint32_t>(mesh->vertex_count());
    EXPECT_THROW(mesh->set_triangles({0, 1, n}), ArgumentError);
    EXPECT_THROW(mesh->set_triangles({0, 1}), ArgumentError);
    EXPECT_THROW(mesh->set_triangles({0, 1, 2}, 1), IndexError);
    EXPECT_THROW(mesh->set_triangles({0, 1, 2}, -1), IndexError);
    EXPECT_THROW((void)mesh->triangles(1), IndexError);
    EXPECT_EQ(mesh->triangles(), before);
    EXPECT_EQ(mesh->version(), version);

    mesh->set_triangles({0, 1, n - 1});
    EXPECT_EQ(mesh->triangle_count(), 1u);
    mesh->set_sub_mesh_count(2);
    mesh->set_triangles({2, 3, 4, 5, 6, 7}, 1);
    EXPECT_EQ(mesh->triangle_count(), 3u);
    EXPECT_THROW(mesh->set_sub_mesh_count(0), ArgumentError);
}

// Fewer vertices under the old triangles: until new triangles come, the ones that reach past
// the vertices are left out of the normals and of drawing, and the rest still count. Here a
// quad right of the middle keeps its vertices; a triangle from the quad to a vertex at the
// middle loses its third.
TEST(Mesh, TrianglesLeftPastShrunkVerticesAreIgnored) {
    Harness h;
    auto mesh = std::make_shared<Mesh>();
    mesh->set_vertices(
        {{1, -0.25f, 0}, {1, 0.25f, 0}, {1.5f, 0.25f, 0}, {1.5f, -0.25f, 0}, {0, 0, 0}});
    mesh->set_triangles({0, 1, 2, 0, 2, 3, 4, 1, 0});
    add_shape("Quad", mesh, material("Unlit/Color", Color::white()), {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    auto seen = [&](Vector3 local) {
        camera.render();
        Vector3 s = camera.world_to_screen_point(local + Vector3(0, 0, 4));
        return read_picture(camera.target_texture.get())
            .at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Vector3 quad{1.25f, 0, 0}, towards_the_middle{0.3f, 0, 0};
    ASSERT_EQ(seen(towards_the_middle), Color32(255, 255, 255));

    std::vector<Vector3> quad_only(mesh->vertices().begin(), mesh->vertices().begin() + 4);
    mesh->set_vertices(quad_only);
    mesh->recalculate_normals();
    ASSERT_EQ(mesh->normals().size(), 4u);
    for (const Vector3& n : mesh->normals())
        EXPECT_TRUE(near(n, {0, 0, -1}, 1e-6f));
    EXPECT_EQ(seen(quad), Color32(255, 255, 255));
    EXPECT_EQ(seen(towards_the_middle), kBackground);
    EXPECT_TRUE(h.errors().empty());
}

// The device sends a mesh's index list only when its triangles (or its vertex count) change;
// every edit must still show in the next picture. A quad right of the middle and a triangle
// from it to a vertex at the middle; each step edits the mesh and looks at both places.
TEST(Mesh, EveryEditShowsInTheNextPicture) {
    Harness h;
    auto mesh = std::make_shared<Mesh>();
    const std::vector<Vector3> both{{1, -0.25f, 0}, {1, 0.25f, 0}, {1.5f, 0.25f, 0}, {1.5f, -0.25f, 0}, {0, 0, 0}};
    mesh->set_vertices(both);
    mesh->set_triangles({0, 1, 2, 0, 2, 3, 4, 1, 0});
    add_shape("Quad", mesh, material("Unlit/Color", Color::white()), {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    const Vector3 quad{1.25f, 0, 0}, towards_the_middle{0.3f, 0, 0}, left{-1.25f, 0, 0};
    const Color32 white(255, 255, 255);
    const struct {
        const char* edit;
        std::function<void()> apply;
        Color32 at_quad, at_middle, at_left;
    } steps[] = {
        {"as built", [] {}, white, white, kBackground},
        {"the vertices moved left, the same triangles",
         [&] {
             std::vector<Vector3> moved = both;
             for (Vector3& v : moved) v.x -= 2.5f;
             mesh->set_vertices(moved);
         },
         kBackground, kBackground, white},
        {"back, and other triangles as many as before",
         [&] {
             mesh->set_vertices(both);
             mesh->set_triangles({0, 1, 2, 0, 2, 3, 0, 0, 0});
         },
         white, kBackground, kBackground},
        {"the middle's triangle again", [&] { mesh->set_triangles({0, 1, 2, 0, 2, 3, 4, 1, 0}); }, white, white,
         kBackground},
        {"the middle's vertex gone", [&] { mesh->set_vertices(std::vector<Vector3>(both.begin(), both.begin() + 4)); },
         white, kBackground, kBackground},
        {"and back, under the same triangles", [&] { mesh->set_vertices(both); }, white, white, kBackground},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        step.apply();
        camera.render();
        const render_testing::Picture picture = read_picture(camera.target_texture.get());
        auto seen = [&](Vector3 local) {
            Vector3 s = camera.world_to_screen_point(local + Vector3(0, 0, 4));
            return picture.at(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        EXPECT_EQ(seen(quad), step.at_quad);
        EXPECT_EQ(seen(towards_the_middle), step.at_middle);
        EXPECT_EQ(seen(left), step.at_left);
    }
    EXPECT_TRUE(h.errors().empty());
}

// Clockwise seen from the front: the face normal by the left-handed cross product points
// away from the centre of a closed primitive.
TEST(Primitives, EveryTriangleIsWoundClockwiseSeenFromOutside) {
    for (auto mesh : {primitives::cube(), primitives::sphere(), primitives::sphere(5, 3)}) {
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            Vector3 face = Vector3::cross(b - a, c - a);
            if (face.sqr_magnitude() < 1e-12f) continue;  // the sphere's poles
            EXPECT_GT(Vector3::dot(face, (a + b + c) / 3.0f), 0)
                << mesh->name << " triangle " << i / 3;
        }
    }
    auto plane = primitives::plane();
    const auto& v = plane->vertices();
    const auto& t = plane->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(Vector3::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0);
}

// Each face of the cube in its own colour: with back faces culled, a camera on each side
// sees the face turned to it, never the one behind.
TEST(Primitives, TheCubeShowsTheFaceTurnedToTheCameraFromEverySide) {
    struct Side {
        Vector3 camera;
        Vector3 euler;  // turns the camera's +z to the cube
        Vector3 normal;
    };
    const Side sides[] = {
        {{0, 0, -3}, {0, 0, 0}, {0, 0, -1}},  {{0, 0, 3}, {0, 180, 0}, {0, 0, 1}},
        {{-3, 0, 0}, {0, 90, 0}, {-1, 0, 0}}, {{3, 0, 0}, {0, -90, 0}, {1, 0, 0}},
        {{0, 3, 0}, {90, 0, 0}, {0, 1, 0}},   {{0, -3, 0}, {-90, 0, 0}, {0, -1, 0}},
    };
    auto colour_of = [](Vector3 n) {
        return Color(n.x != 0 ? 1.0f : 0.0f, n.y != 0 ? 1.0f : 0.0f, n.z != 0 ? 1.0f : 0.0f, 1.0f) *
               (n.x + n.y + n.z > 0 ? 1.0f : 0.4f);
    };
    Harness h;
    auto cube = primitives::cube();
    std::vector<Color> colours;
    for (const Vector3& n : cube->normals()) {
        Color c = colour_of(n);
        c.a = 1.0f;
        colours.push_back(c);
    }
    cube->set_colors(colours);
    add_shape("Cube", cube, material("Unlit/Color", Color::white()));
    Camera& camera = add_camera({}, 32, 32);
    for (const Side& side : sides) {
        camera.transform().set_position(side.camera);
        camera.transform().set_rotation(Quaternion::euler(side.euler));
        camera.render();
        Color expected = colour_of(side.normal);
        expected.a = 1.0f;
        EXPECT_EQ(read_picture(camera.target_texture.get()).at(16, 16), Color32(expected))
            << "seen from " << side.camera;
    }
}

TEST(Primitives, ThePlaneShowsFromAboveAndVanishesFromBelow) {
    Harness h;
    add_shape("Plane", primitives::plane(), material("Unlit/Color", Color::white()));
    Camera& camera = add_camera({0, 3, 0}, 32, 32);
    camera.transform().set_rotation(Quaternion::euler(90, 0, 0));
    camera.render();
    EXPECT_EQ(read_picture(camera.target_texture.get()).at(16, 16), Color32(255, 255, 255));
    camera.transform().set_position({0, -3, 0});
    camera.transform().set_rotation(Quaternion::euler(-90, 0, 0));
    camera.render();
    EXPECT_EQ(silhouette(read_picture(camera.target_texture.get()), kBackground).count, 0);
}

TEST(MeshFilter, MeshIsAPrivateCopyThatLeavesTheSharedAssetAlone) {
    Harness h;
    auto asset = primitives::cube();
    SceneObject& object = add_shape("Cube", asset, material("Unlit/Color", Color::white()));
    auto& filter = *object.get_component<MeshFilter>();
    EXPECT_EQ(filter.shared_mesh(), asset);

    std::shared_ptr<Mesh> own = filter.mesh();
    EXPECT_NE(own, asset);
    EXPECT_EQ(filter.mesh(), own) << "made once";
    EXPECT_EQ(own->vertices(), asset->vertices());
    EXPECT_EQ(own->triangles(), asset->triangles());
    std::vector<Vector3> moved = own->vertices();
    for (Vector3& v : moved)
        v += Vector3(1, 0, 0);
    own->set_vertices(moved);
    EXPECT_EQ(asset->vertices(), primitives::cube()->vertices());

    filter.set_shared_mesh(asset);
    EXPECT_NE(filter.mesh(), own) << "a new shared mesh gets a new copy";
    auto given = primitives::sphere();
    filter.set_mesh(given);
    EXPECT_EQ(filter.mesh(), given);
}

// Two objects show the same asset; one changes its own copy, and only it looks different:
// the device draws each object's mesh as it is now.
TEST(MeshFilter, TheRendererDrawsThePrivateCopyAsItChanges) {
    Harness h;
    auto asset = primitives::cube();
    auto white = material("Unlit/Color", Color::white());
    SceneObject& grown = add_shape("Grown", asset, white, {0, 0, 5});
    SceneObject& kept = add_shape("Kept", asset, white, {0, 0, 5});
    kept.set_layer(Layers::kModel);
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    auto height = [&](std::uint32_t mask) {
        camera.culling_mask = mask;
        camera.render();
        return silhouette(read_picture(camera.target_texture.get()), kBackground).height();
    };
    int before = height(Layers::bit(Layers::kDefault));
    auto& mesh = *grown.get_component<MeshFilter>()->mesh();
    EXPECT_EQ(height(Layers::bit(Layers::kDefault)), before) << "the copy, drawn as it is";

    std::vector<Vector3> doubled = mesh.vertices();
    for (Vector3& v : doubled)
        v = v * 2.0f;
    mesh.set_vertices(doubled);
    EXPECT_GT(height(Layers::bit(Layers::kDefault)), before * 2);
    EXPECT_EQ(height(Layers::bit(Layers::kModel)), before);
}

// Smoothing keeps what meets at more than the crease angle apart: a cube's corners, where
// three faces' vertices share a position, keep their faces' normals.
TEST(NormalSmoothing, KeepsTheCubesFacesAndWeldsTheSpheresSeam) {
    auto cube = primitives::cube();
    const std::vector<Vector3> faces = cube->normals();
    NormalSmoothing(60.0f, 2).apply(*cube);
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_TRUE(near(cube->normals()[i], faces[i], 1e-6f)) << "vertex " << cube->vertices()[i];

    // The sphere's seam: twins at one position, each with the triangles of one side, end
    // with one normal, pointing out of the sphere.
    auto sphere = primitives::sphere(16, 12);
    sphere->recalculate_normals();
    NormalSmoothing().apply(*sphere);
    int twins = 0;
    for (std::size_t i = 0; i < sphere->vertex_count(); ++i)
        for (std::size_t j = i + 1; j < sphere->vertex_count(); ++j) {
            const Vector3& v = sphere->vertices()[i];
            if (v != sphere->vertices()[j] || std::fabs(v.y) > 0.49f) continue;  // poles aside
            ++twins;
            EXPECT_EQ(sphere->normals()[i], sphere->normals()[j]) << v;
            EXPECT_GT(Vector3::dot(sphere->normals()[i], v.normalized()), 0.995f) << v;
        }
    EXPECT_GT(twins, 8);
}

// Render triangles: the renderer draws them over the mesh's vertices, following every edit of
// the vertices, while the mesh keeps its own triangles for everything else. A strip of two
// quads side by side, drawn through the left one alone.
TEST(MeshFilter, RenderTrianglesAreDrawnOverTheMeshsVerticesAsTheyChange) {
    Harness h;
    auto strip = std::make_shared<Mesh>();
    const std::vector<Vector3> flat{{-1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}};
    strip->set_vertices(flat);
    const std::vector<std::uint32_t> both{0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
    strip->set_triangles(both);
    SceneObject& object = add_shape("Strip", strip, material("Unlit/Color", Color::white()), {0, 0, 4});
    auto& filter = *object.get_component<MeshFilter>();
    filter.set_render_triangles({{0, 1, 2, 0, 2, 3}});
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    const Color32 white(255, 255, 255);
    auto seen = [&](Vector3 local) {
        camera.render();
        Vector3 s = camera.world_to_screen_point(local + Vector3(0, 0, 4));
        return read_picture(camera.target_texture.get()).at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Vector3 left{-0.5f, 0, 0}, right{0.5f, 0, 0}, above_left{-0.5f, 0.8f, 0};

    EXPECT_EQ(seen(left), white);
    EXPECT_EQ(seen(right), kBackground) << "the right quad is the mesh's, not the renderer's";
    EXPECT_EQ(strip->triangles(), both);

    std::vector<Vector3> raised = flat;
    for (Vector3& v : raised) v.y += 0.8f;
    strip->set_vertices(raised);
    EXPECT_EQ(seen(above_left), white) << "the vertices' move is drawn";
    EXPECT_EQ(seen(left), kBackground);

    strip->set_vertices(std::vector<Vector3>(flat.begin(), flat.begin() + 3));
    strip->set_triangles({0, 1, 2});
    EXPECT_EQ(seen({-0.8f, 0.2f, 0}), white) << "triangles past the vertices: the mesh's own are drawn";

    strip->set_vertices(flat);
    strip->set_triangles(both);
    filter.set_render_triangles({});
    EXPECT_EQ(seen(right), white) << "none: the mesh's own triangles";
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace engine
