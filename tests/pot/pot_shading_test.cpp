// How the shaped pot shades: one smooth surface all the way round, the texture seam
// included. The pot is shaped with a waist, lit as the studio lights it, and turned a
// quarter of a segment at a time; across the seam column the light changes no more than it
// does between neighbouring columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/light.h"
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

// The worst, over the pot's turns, of the light's step across the seam column divided by the
// largest step between neighbouring columns near it.
double worst_seam_step(bool plain_normals) {
    engine::testing::Harness h;
    PotScene s = PotScene::build();
    auto& sun = SceneObject::create("Light");
    sun.add_component<Light>().intensity = 1.05f;
    sun.transform().set_rotation(Quaternion::euler(45, -35, 0));
    RenderSettings::set_ambient_light({0.42f, 0.40f, 0.38f, 1.0f});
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

}  // namespace
}  // namespace pot_test
