// Materials and the renderer's slots: property defaults, private copies, and a second slot
// drawn over the first.

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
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

TEST(Material, ReadsItsOwnValuesThenTheShadersDefaultsThenNothing) {
    Material m("Standard");
    EXPECT_EQ(m.get_float("_Metallic"), 0.0f);
    EXPECT_EQ(m.get_float("_GlossMapScale"), 1.0f);
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.get_float("_Unknown"), 0.0f);
    EXPECT_EQ(m.get_color("_Unknown"), Color::black());
    EXPECT_EQ(m.main_texture(), nullptr);
    EXPECT_TRUE(m.has_property("_MainTex"));
    EXPECT_FALSE(m.has_property("_Unknown"));

    m.set_float("_Metallic", 0.25f);
    m.set_float("_Unknown", 3.0f);
    EXPECT_EQ(m.get_float("_Metallic"), 0.25f);
    EXPECT_TRUE(m.has_property("_Unknown"));
    // A copy goes its own way.
    Material copy = m;
    copy.set_float("_Metallic", 0.5f);
    EXPECT_EQ(m.get_float("_Metallic"), 0.25f);
    // A shader change keeps the values set, and the new shader's defaults show through.
    m.set_shader("Unlit/Color");
    EXPECT_EQ(m.get_float("_Metallic"), 0.25f);
    EXPECT_EQ(m.get_float("_GlossMapScale"), 0.0f);
}

TEST(Material, RefusesAShaderThatIsNotRegistered) {
    EXPECT_THROW(Material("No/Such"), ArgumentError);
    Material m("Standard");
    EXPECT_THROW(m.set_shader("No/Such"), ArgumentError);
    EXPECT_EQ(m.shader().name, "Standard");
}

TEST(Shader, TheBuiltInsHaveTheirKindsBlendingAndProperties) {
    struct Case {
        const char* name;
        ShaderKind kind;
        bool transparent;
        bool main_tex;
    };
    const Case cases[] = {
        {"Standard", ShaderKind::Lit, false, true},
        {"Transparent/Diffuse", ShaderKind::Lit, true, true},
        {"Unlit/Texture", ShaderKind::Unlit, false, true},
        {"Unlit/Color", ShaderKind::Unlit, false, false},
        {"Unlit/Transparent", ShaderKind::Unlit, true, true},
        {"UI/Default", ShaderKind::UiDefault, true, true},
        {"UI/ImageGrey", ShaderKind::UiGrey, true, true},
    };
    for (const Case& c : cases) {
        const Shader* shader = Shader::find(c.name);
        ASSERT_NE(shader, nullptr) << c.name;
        EXPECT_EQ(shader->kind, c.kind) << c.name;
        EXPECT_EQ(shader->transparent, c.transparent) << c.name;
        EXPECT_EQ(Material(c.name).has_property("_MainTex"), c.main_tex) << c.name;
        EXPECT_EQ(Material(c.name).color(), Color::white()) << c.name;
    }
    EXPECT_EQ(Shader::find("Unlit"), nullptr);
}

TEST(MeshRenderer, MaterialIsAPrivateCopyOfSlotZeroMadeOnce) {
    Harness h;
    auto shared = material("Unlit/Color", Color::red());
    SceneObject& a = add_shape("A", primitives::cube(), shared);
    SceneObject& b = add_shape("B", primitives::cube(), shared);
    auto& renderer = *a.get_component<MeshRenderer>();

    std::shared_ptr<Material> own = renderer.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(renderer.material(), own) << "made once";
    EXPECT_EQ(renderer.shared_material(), own);
    own->set_color(Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b.get_component<MeshRenderer>()->shared_material(), shared);

    // A new shared material in slot 0 gets its own copy on the next read.
    renderer.set_shared_material(shared);
    EXPECT_NE(renderer.material(), own);
    EXPECT_NE(renderer.material(), shared);
    // set_material takes the given material as the private one.
    auto given = material("Unlit/Color", Color::blue());
    renderer.set_material(given);
    EXPECT_EQ(renderer.material(), given);
}

TEST(MeshRenderer, MaterialsIsACopyOfTheListAndSetMaterialsPutsOneBack) {
    Harness h;
    auto first = material("Unlit/Color", Color::red());
    SceneObject& a = add_shape("A", primitives::cube(), first);
    auto& renderer = *a.get_component<MeshRenderer>();

    auto list = renderer.materials();
    ASSERT_EQ(list.size(), 1u);
    list.push_back(material("Unlit/Transparent", Color::blue()));
    EXPECT_EQ(renderer.materials().size(), 1u) << "changing the copy leaves the renderer alone";
    renderer.set_materials(list);
    ASSERT_EQ(renderer.materials().size(), 2u);
    EXPECT_EQ(renderer.materials()[1], list[1]);

    // The private copy of slot 0 survives a round trip through the list.
    auto own = renderer.material();
    renderer.set_materials(renderer.materials());
    EXPECT_EQ(renderer.material(), own);
    EXPECT_EQ(renderer.shared_materials()[1], list[1]);
}

// The slot-0 material drawn white, a second slot over it: the object's pixels are the
// blend of the two, and there are as many of them as without the overlay.
TEST(MeshRenderer, ASecondSlotDrawsOverTheFirst) {
    struct Case {
        const char* shader;
        Color overlay;
        Color expected;
    };
    const Case cases[] = {
        {"Unlit/Transparent", {0.2f, 0.4f, 0.8f, 0.5f}, {0.6f, 0.7f, 0.9f, 1.0f}},
        {"Unlit/Transparent", {0.0f, 0.0f, 0.0f, 0.25f}, {0.75f, 0.75f, 0.75f, 1.0f}},
        {"Unlit/Transparent", {1.0f, 0.0f, 0.0f, 0.0f}, Color::white()},
        {"Unlit/Color", {0.2f, 0.4f, 0.8f, 1.0f}, {0.2f, 0.4f, 0.8f, 1.0f}},
    };
    for (const Case& c : cases) {
        Harness h;
        SceneObject& cube = add_shape("Cube", primitives::cube(),
                                      material("Unlit/Color", Color::white()), {0, 0, 3});
        cube.transform().set_rotation(Quaternion::euler(30, 40, 0));
        Camera& camera = add_camera({0, 0, 0}, 96, 96);
        camera.render();
        auto plain = silhouette(read_picture(camera.target_texture.get()), kBackground);

        auto& renderer = *cube.get_component<MeshRenderer>();
        auto slots = renderer.materials();
        slots.push_back(material(c.shader, c.overlay));
        renderer.set_materials(slots);
        camera.render();
        auto covered = silhouette(read_picture(camera.target_texture.get()), kBackground);

        EXPECT_TRUE(near(plain.mean, Color::white(), 0.5f / 255)) << c.shader << " " << c.overlay;
        EXPECT_TRUE(near(covered.mean, c.expected, 1.5f / 255)) << c.shader << " " << c.overlay;
        EXPECT_EQ(covered.count, plain.count) << c.shader << " " << c.overlay;
    }
}

// Two half-transparent cubes in front of an opaque one, made nearest first and the opaque
// one last: blended shapes are drawn after the opaque ones, the farthest first, so each
// lies over what is behind it.
TEST(MeshRenderer, BlendedShapesAreDrawnAfterTheOpaqueOnesFarthestFirst) {
    Harness h;
    add_shape("Red", primitives::cube(), material("Unlit/Transparent", {1, 0, 0, 0.5f}), {0, 0, 4});
    add_shape("Blue", primitives::cube(), material("Unlit/Transparent", {0, 0, 1, 0.5f}),
              {0, 0, 6});
    add_shape("White", primitives::cube(), material("Unlit/Color", Color::white()), {0, 0, 8});
    Camera& camera = add_camera({0, 0, 0}, 32, 32);
    camera.render();
    Color centre = read_picture(camera.target_texture.get()).at(16, 16).to_color();
    // White, then blue over it, then red over both.
    EXPECT_TRUE(near(centre, {0.75f, 0.25f, 0.5f, 1.0f}, 1.5f / 255));
}

// Two renderers share a material; only the one whose private copy changed looks different.
TEST(MeshRenderer, ChangingThePrivateMaterialChangesOnlyItsObject) {
    Harness h;
    auto shared = material("Unlit/Color", Color::red());
    SceneObject& left = add_shape("Left", primitives::cube(), shared, {-1, 0, 5});
    add_shape("Right", primitives::cube(), shared, {1, 0, 5});
    Camera& camera = add_camera({0, 0, 0}, 64, 32);
    camera.render();
    left.get_component<MeshRenderer>()->material()->set_color(Color::green());
    camera.render();

    auto picture = read_picture(camera.target_texture.get());
    Vector3 l = camera.world_to_screen_point({-1, 0, 5});
    Vector3 r = camera.world_to_screen_point({1, 0, 5});
    EXPECT_EQ(picture.at(static_cast<int>(l.x), static_cast<int>(l.y)), Color32(0, 255, 0));
    EXPECT_EQ(picture.at(static_cast<int>(r.x), static_cast<int>(r.y)), Color32(255, 0, 0));
}

}  // namespace
}  // namespace engine
