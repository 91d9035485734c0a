// How the studio looks around the pot, read from the screen as a player sees it: the soft
// shadow the pot casts on the wheel head, the kiln glowing while it bakes, and the reward
// card beside the finished pot, not over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/contact_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_rect.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "game/scenes/kiln_glow.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

struct StudioLooks : ScreenTest {
    // The whole screen, drawn now.
    Texture screen() {
        RenderSystem::get().render_screen();
        Texture picture(Screen::width(), Screen::height());
        RenderTarget::set_active(nullptr);
        picture.read_pixels(0, 0, Screen::width(), Screen::height(), 0, 0);
        return picture;
    }
    static double luminance(const Texture& picture, Vector2 at) {
        const Color32 p = picture.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    }
};

TEST_F(StudioLooks, TheShapedPotShadowsTheWheelHeadBesideItsBaseFadingOutwards) {
    shape_the_pot();
    h.step(30);  // the clamp back away from the pot
    SceneObject& pot = object("Pot");
    const float base = object("Pot Shadow").get_component<ContactShadow>()->base_radius();
    ASSERT_GT(base, 0.5f);
    // On the wheel head in front of the pot, from just past its base outwards.
    const std::vector<float> out = {1.06f, 1.2f, 1.35f, 1.6f, 2.0f};
    std::vector<Vector2> points;
    for (float k : out) points.push_back(screen_of({0, 0.012f, -base * k}));
    const Texture with_pot = screen();
    pot.set_active(false);
    h.step();
    const Texture without = screen();

    std::vector<double> darker;  // how much darker, as a part of the light without the pot
    for (Vector2 p : points) darker.push_back(1.0 - luminance(with_pot, p) / luminance(without, p));
    EXPECT_GE(darker[0], 0.3) << "right beside the base";
    for (std::size_t i = 1; i < darker.size(); ++i)
        EXPECT_LE(darker[i], darker[i - 1] + 0.01) << "at " << out[i] << " base radii";
    EXPECT_LE(darker.back(), 0.02) << "two base radii out";
}

TEST_F(StudioLooks, TheShutKilnGlowsOrangeAndLightsTheTableTillItOpens) {
    shape_the_pot();
    tap("NextBtn");  // painting
    tap("NextBtn");  // baking
    ASSERT_EQ(view().localStage, ModelViewStage::Baking);
    h.step_seconds(1.2);  // the kiln shut, the camera pulled back
    auto& heat = *object("Baker").get_component<scenes::KilnGlow>();

    // The fire breathes: never out, never still.
    float low = 2, high = 0;
    for (int frame = 0; frame < 120; ++frame) {
        h.step();
        low = std::min(low, heat.intensity());
        high = std::max(high, heat.intensity());
    }
    EXPECT_GT(low, 0.7f);
    EXPECT_LT(high, 1.05f);
    EXPECT_GT(high - low, 0.08f);

    // How much the spill lights the table in front of the kiln's foot, in levels.
    const Vector2 crack = screen_of({0, 1.2f, -1.4f});
    const Vector2 table = screen_of({0.3f, -0.2f, -1.9f});
    auto spill_light = [&] {
        const Texture lit = screen();
        SceneObject& spill = object("Baker").transform().find("Spill")->scene_object();
        spill.set_active(false);
        const Texture unlit = screen();
        spill.set_active(true);
        return luminance(lit, table) - luminance(unlit, table);
    };
    const Texture shut = screen();
    const Color32 seen = shut.get_pixel(static_cast<int>(crack.x), static_cast<int>(crack.y));
    const Vector2 brick = screen_of({0.6f, 1.2f, -1.4f});
    EXPECT_GT(luminance(shut, crack), luminance(shut, brick) + 40) << "the crack glows";
    EXPECT_GE(seen.r, 240);
    EXPECT_GT(seen.r, seen.b + 60) << "orange";
    EXPECT_GT(spill_light(), 15.0);

    // Open again, the glow is gone.
    while (view().localStage == ModelViewStage::Baking) h.step();
    h.step_seconds(2.0);  // a second till the kiln opens, most of one to open
    EXPECT_LT(heat.intensity(), 0.01f);
    EXPECT_LT(spill_light(), 1.0);
}

// The pot's picture on screen, from its bounds: the lowest and highest rows it may reach.
std::pair<float, float> pot_rows(const Camera& camera, const MeshRenderer& pot) {
    const Bounds b = pot.bounds();
    float low = 1e9f, high = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p = b.center + Vector3((corner & 1) ? b.extents.x : -b.extents.x,
                                             (corner & 2) ? b.extents.y : -b.extents.y,
                                             (corner & 4) ? b.extents.z : -b.extents.z);
        const float y = camera.world_to_screen_point(p).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return {low, high};
}

TEST_F(StudioLooks, TheRewardCardLiesBelowTheFinishedPot) {
    shape_the_pot();
    tap("NextBtn");
    tap("NextBtn");
    while (view().localStage != ModelViewStage::Reward) h.step();
    h.step();
    Vector3 corners[4];
    object("RewardPanel").get_component<UiRect>()->world_corners(corners);
    const float card_top = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float card_bottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const auto [pot_bottom, pot_top] = pot_rows(*view()._Camera, *object("Pot").get_component<MeshRenderer>());
    EXPECT_LT(card_top, pot_bottom) << "the card's top under the pot's lowest point";
    EXPECT_GT(card_bottom, 0.0f) << "and the card whole on the screen";
    EXPECT_LT(pot_top, Screen::height());
}

}  // namespace
}  // namespace screen_test
