// What the renderer hands a device: each material resolved into a plain draw state, seen
// through the null device, which keeps what it is asked to draw.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "render_test_support.h"

namespace engine {
namespace {

using render_testing::add_camera;
using render_testing::add_shape;
using testing::Harness;

// One cube per table row is drawn in a single frame through a recording device, and each recorded
// draw is then matched to its row by mesh.
TEST(DrawState, EachMaterialReachesTheDeviceResolvedAndBlendedOnesComeLast) {
    Harness h;
    auto owned = std::make_unique<NullDevice>(64, 64);
    // The reference is taken before ownership moves to the renderer; moving the unique_ptr leaves
    // the device where it is, so the recording can still be read until another device replaces it.
    NullDevice& device = *owned;
    RenderSystem::get().use_device(std::move(owned));
    auto texture = std::make_shared<Texture>(2, 2);

    // The fields up to textured are set on the material; those from program on are what the draw
    // state must hold.
    struct Case {
        const char* shader;
        float metallic, glossiness, gloss_map_scale;
        bool textured;
        ProgramKind program;
        float resolved_glossiness;
        BlendMode blend;
        bool depth_write;
    };
    // With a texture, Standard's glossiness is scaled: 0.5 * 0.3 = 0.15. In the next row 0.8 * 2 =
    // 1.6 would pass 1, and 1.0 is expected. Ceramic/Glaze keeps 0.5 despite its scale of 0.3. A
    // blended row comes first, so drawing in creation order would fail the order check below.
    const Case cases[] = {
        {"Transparent/Diffuse", 0, 0.5f, 1, false, ProgramKind::Lit, 0.5f, BlendMode::Alpha, false},
        {"Standard", 0, 0.5f, 0.3f, true, ProgramKind::Lit, 0.15f, BlendMode::Opaque, true},
        {"Standard", 1, 0.8f, 2, false, ProgramKind::LitMetal, 1.0f, BlendMode::Opaque, true},
        {"Unlit/Texture", 0, 0, 0, true, ProgramKind::Unlit, 0.0f, BlendMode::Opaque, true},
        {"Unlit/Transparent", 0, 0, 0, false, ProgramKind::Unlit, 0.0f, BlendMode::Alpha, false},
        {"UI/ImageGrey", 0, 0, 0, true, ProgramKind::UnlitGrey, 0.0f, BlendMode::Alpha, false},
        {"Ceramic/Glaze", 1, 0.5f, 0.3f, true, ProgramKind::Glazed, 0.5f, BlendMode::Opaque, true},
    };
    // Draws arrive in the renderer's order, not the table's, so the mesh identifies the row. This
    // needs a separate mesh for each cube; a shared one would overwrite earlier entries.
    std::map<const Mesh*, const Case*> by_mesh;
    float z = 3;
    for (const Case& c : cases) {
        auto m = render_testing::material(c.shader, Color(0.25f, 0.5f, 0.75f, 0.5f));
        m->set_float("_Metallic", c.metallic);
        m->set_float("_Glossiness", c.glossiness);
        m->set_float("_GlossMapScale", c.gloss_map_scale);
        if (c.textured) m->set_main_texture(texture);
        SceneObject& shape = add_shape(c.shader, primitives::cube(), m, {0, 0, z += 1});
        by_mesh[shape.get_component<MeshFilter>()->shared_mesh().get()] = &c;
    }
    // Without a target the camera draws to the screen, hence the null target expected of each
    // draw.
    add_camera({0, 0, 0}, 1, 1).target_texture = nullptr;
    h.step();

    const auto& draws = device.presented();
    ASSERT_EQ(draws.size(), std::size(cases));
    bool blended_seen = false;
    for (const RecordedDraw& d : draws) {
        ASSERT_TRUE(by_mesh.contains(d.mesh));
        const Case& c = *by_mesh[d.mesh];
        SCOPED_TRACE(c.shader);
        EXPECT_EQ(d.state.program, c.program);
        EXPECT_FLOAT_EQ(d.state.glossiness, c.resolved_glossiness);
        // Only LitMetal carries the metallic value: the Ceramic/Glaze row sets 1 and still expects
        // 0.
        EXPECT_EQ(d.state.metallic, c.program == ProgramKind::LitMetal ? c.metallic : 0.0f);
        if (c.program == ProgramKind::Glazed) {
            const std::array<float, 4> glaze{0.45f, 0.12f, 1.0f, 0.6f};  // the shader's defaults
            EXPECT_EQ(d.state.params, glaze);
        }
        EXPECT_EQ(d.state.texture, c.textured ? texture.get() : nullptr);
        EXPECT_EQ(d.state.color, Color(0.25f, 0.5f, 0.75f, 0.5f));
        EXPECT_EQ(d.state.blend, c.blend);
        EXPECT_EQ(d.state.depth_write, c.depth_write);
        EXPECT_TRUE(d.state.depth_test);
        EXPECT_EQ(d.state.cull, CullMode::Back);
        EXPECT_EQ(d.target, nullptr);
        // Once a blended draw has been seen, a later opaque one fails. The order among the blended
        // draws is not checked here.
        if (c.blend == BlendMode::Alpha)
            blended_seen = true;
        else
            EXPECT_FALSE(blended_seen) << "an opaque draw after a blended one";
    }
}

// A slot drawn again over the last sub-mesh lies over the slots before it: opaque, it hides
// them (they are not drawn); blended, they show through.
TEST(DrawState, AnOpaqueSlotOverTheLastSubMeshHidesTheSlotsBeforeIt) {
    Harness h;
    auto owned = std::make_unique<NullDevice>(64, 64);
    NullDevice& device = *owned;
    RenderSystem::get().use_device(std::move(owned));
    add_camera({0, 0, 0}, 1, 1).target_texture = nullptr;
    struct Case {
        const char* over;
        std::vector<ProgramKind> drawn;
    };
    const Case cases[] = {
        {"Ceramic/Glaze", {ProgramKind::Glazed}},
        {"Transparent/Diffuse", {ProgramKind::LitMetal, ProgramKind::Lit}},
    };
    for (const Case& c : cases) {
        auto under = render_testing::material("Standard", Color::white());
        // Metallic 1 resolves the lower slot to LitMetal, which tells it apart from the Lit
        // overlay; at 0 both would read Lit and their order would not show.
        under->set_float("_Metallic", 1);
        SceneObject& pot = add_shape("Pot", primitives::cube(), under, {0, 0, 4});
        pot.get_component<MeshRenderer>()->set_materials(
            {under, std::make_shared<Material>(c.over)});
        h.step();
        std::vector<ProgramKind> drawn;
        for (const RecordedDraw& d : device.presented()) drawn.push_back(d.state.program);
        // Comparing whole vectors checks the number of draws as well as their order.
        EXPECT_EQ(drawn, c.drawn) << c.over;
        // The pot stays in the scene for the next case, so it is switched off to keep its draws
        // out of that frame.
        pot.set_active(false);
    }
}

}  // namespace
}  // namespace engine
