// How the pot shades. Shaped, it is one smooth surface all the way round, the texture seam
// included: shaped with a waist, lit as the studio lights it and turned a quarter of a
// segment at a time, across the seam column the light changes no more than it does between
// neighbouring columns. Fired, the matte painted clay turns into glazed ceramic.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/light.h"
#include "game/scenes/paint_colors.h"
#include "game/scenes/pot_materials.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "pot_fixture.h"

namespace pot_test {
namespace {

constexpr int kWidth = 240, kHeight = 320;

double luminance(Color32 p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

struct Picture {
    std::vector<Color32> pixels;
    double at(int x, int y) const {
        return luminance(pixels[static_cast<std::size_t>(y * kWidth + std::clamp(x, 0, kWidth - 1))]);
    }
};

Picture render(Camera& camera) {
    camera.render();
    Texture picture(kWidth, kHeight);
    RenderTarget::set_active(camera.target_texture.get());
    picture.read_pixels(0, 0, kWidth, kHeight, 0, 0);
    RenderTarget::set_active(nullptr);
    return {picture.pixels()};
}

void add_studio_light() {
    auto& sun = SceneObject::create("Light");
    sun.add_component<Light>().intensity = 1.05f;
    sun.transform().set_rotation(Quaternion::euler(45, -35, 0));
    RenderSettings::set_ambient_light({0.42f, 0.40f, 0.38f, 1.0f});
}

// The worst, over the pot's turns, of the light's step across the seam column divided by the
// largest step between neighbouring columns near it.
double worst_seam_step(bool plain_normals) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    add_studio_light();
    auto clay = std::make_shared<Material>("Standard");
    clay->set_color({0.78f, 0.56f, 0.42f, 1});
    clay->set_float("_Glossiness", 0.45f);
    s.pot_object->get_component<MeshRenderer>()->set_materials({clay});
    s.camera->target_texture = std::make_shared<RenderTarget>(kWidth, kHeight);
    s.camera->background_color = Color::black();
    h.step();

    // A waist, pressed in more at some heights than at others, as a finger shapes.
    for (int pass = 0; pass < 3; ++pass)
        for (float y = 0.6f; y < 2.4f; y += 0.09f + 0.05f * pass)
            s.pot->UpdateControlTransform({0, y, 0}, {0, 0}, false);
    auto mesh = s.pot->meshFilter->mesh();
    if (plain_normals) mesh->recalculate_normals();

    const float radius = radial(mesh->vertices()[0]);  // the outer wall's first vertex: the seam
    double worst = 0;
    for (float turn = 0; turn < 360; turn += 360.0f / 128) {
        s.pot_object->transform().set_rotation(Quaternion::euler(0, turn, 0));
        // Column 0 faces -z, the camera, before the pot turns; only a seam in front is seen,
        // and not near the silhouette, where columns crowd together.
        const Vector3 seam = s.pot_object->transform().transform_direction({0, 0, -1});
        if (seam.z > -0.6f) continue;
        const Picture picture = render(*s.camera);
        for (float y = 0.7f; y < 2.3f; y += 0.2f) {
            const Vector3 on_screen = s.camera->world_to_screen_point(seam * radius + Vector3(0, y, 0));
            const int x = static_cast<int>(std::lround(on_screen.x));
            const int row = static_cast<int>(on_screen.y);
            // The seam lies between pixel columns x - 1 and x, give or take one.
            double across = 0, between = 0;
            for (int dx = -1; dx <= 1; ++dx)
                across = std::max(across, std::abs(picture.at(x + dx, row) - picture.at(x + dx - 1, row)));
            for (int dx = 3; dx <= 9; ++dx) {
                between = std::max(between, std::abs(picture.at(x + dx, row) - picture.at(x + dx - 1, row)));
                between = std::max(between, std::abs(picture.at(x - dx, row) - picture.at(x - dx - 1, row)));
            }
            worst = std::max(worst, across / std::max(between, 1.0));
        }
    }
    return worst;
}

TEST(PotShading, TheSeamIsNoStepAtAnyTurnOfAShapedPot) {
    // Within the steps between neighbouring columns (plus one level of rounding), as the pot
    // shades itself; the plain per-vertex normals, one-sided at the seam, show a step there.
    EXPECT_LE(worst_seam_step(false), 1.5);
    EXPECT_GT(worst_seam_step(true), 3.0);
}

// Bands of paint round the pot, on the clay's own colour; v runs up the outer wall from 0.30
// at the base to 1 at the rim (see make_pot_mesh).
constexpr float kBandLow = 0.55f, kBandHigh = 0.65f;
std::shared_ptr<Texture> painted_clay() {
    auto texture = std::make_shared<Texture>(64, 64);
    texture->fill(Color32(200, 160, 130));
    for (int y = 0; y < 64; ++y) {
        const float v = (y + 0.5f) / 64.0f;
        if (v < kBandLow || v > kBandHigh) continue;
        const Color paint = scenes::kPaintSwatches[1].color;  // green
        for (int x = 0; x < 64; ++x) texture->set_pixel(x, y, Color32(paint));
    }
    return texture;
}

double saturation(Color32 p) {
    const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi == 0 ? 0.0 : static_cast<double>(hi - lo) / hi;
}

TEST(PotShading, FiringTurnsMattePaintedClayIntoGlazedCeramic) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    add_studio_light();
    auto clay = scenes::make_clay_material();
    clay->set_main_texture(painted_clay());
    s.pot_object->get_component<MeshRenderer>()->set_materials({clay, nullptr});
    s.pot->_BakeMaterials = {scenes::make_glaze_material()};
    s.camera->target_texture = std::make_shared<RenderTarget>(kWidth, kHeight);
    s.camera->background_color = Color::black();
    h.step();

    struct Look {
        int near_white = 0, pot = 0;
        double band_saturation = 0;
    };
    auto look = [&] {
        const Picture picture = render(*s.camera);
        Look out;
        // The band's rows on screen, between the wall's sides.
        const auto band_row = [&](float v) {
            return static_cast<int>(s.camera->world_to_screen_point({0, (v - 0.30f) / 0.70f * 3.0f, -1}).y);
        };
        const int band_bottom = band_row(kBandLow) + 2, band_top = band_row(kBandHigh) - 2;
        int band_pixels = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color32 p = picture.pixels[static_cast<std::size_t>(y * kWidth + x)];
                if (p == Color32(0, 0, 0)) continue;
                ++out.pot;
                const bool white = std::min({p.r, p.g, p.b}) >= 235;
                out.near_white += white;
                if (y >= band_bottom && y <= band_top && x > kWidth / 2 - 30 && x < kWidth / 2 - 5) {
                    out.band_saturation += saturation(p);
                    ++band_pixels;
                }
            }
        out.band_saturation /= std::max(band_pixels, 1);
        return out;
    };
    const Look clay_look = look();
    s.pot->Bake();
    const Look fired = look();

    ASSERT_GT(clay_look.pot, 10000);
    EXPECT_EQ(clay_look.near_white, 0) << "matte clay has no white highlight";
    // A highlight down the wall: 2% of the pot's pixels at least.
    EXPECT_GE(fired.near_white, fired.pot / 50);
    // The paint reads richer under the glaze (away from the highlight): 15% more saturated.
    EXPECT_GE(fired.band_saturation, clay_look.band_saturation * 1.15)
        << "before " << clay_look.band_saturation;
}

}  // namespace
}  // namespace pot_test
