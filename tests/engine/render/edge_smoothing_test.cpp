// Anti-aliased edges: a white ball on a dark background, drawn jagged, smoothed, and at four
// times the size averaged down (the reference: what 4 x 4 supersampling shows). Along the
// silhouette, smoothing gives about one in-between pixel per edge pixel of the reference,
// and jagged drawing none.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/null_device.h"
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
using render_testing::Picture;
using render_testing::read_picture;
using testing::Harness;

constexpr int kSize = 64;

struct SmoothEdgesOf {
    explicit SmoothEdgesOf(std::uint32_t layers) { RenderSettings::set_smooth_edges(layers); }
    ~SmoothEdgesOf() { RenderSettings::set_smooth_edges(0); }
};

// How far each pixel is from the background towards white, 0 to 1.
std::vector<double> coverage(const Picture& picture, int scale) {
    const int w = picture.width / scale, h = picture.height / scale;
    std::vector<double> out(static_cast<std::size_t>(w * h), 0.0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Color32 p = picture.at(x, y);
            const double c = (p.g - kBackground.g) / (255.0 - kBackground.g);
            out[static_cast<std::size_t>((y / scale) * w + x / scale)] += c / (scale * scale);
        }
    return out;
}

Picture ball(int size, std::uint32_t smoothed_layers) {
    SmoothEdgesOf smoothing(smoothed_layers);
    Camera& camera = add_camera({0, 0, 0}, size, size);
    camera.render();
    Picture picture = read_picture(camera.target_texture.get());
    camera.scene_object().set_active(false);
    return picture;
}

TEST(EdgeSmoothing, TheSilhouetteHasAboutAsManyInBetweenPixelsAsSupersamplingGives) {
    Harness h;
    SceneObject& shape =
        add_shape("Ball", primitives::sphere(64, 32), material("Unlit/Color", Color::white()), {0, 0, 2});
    shape.set_layer(Layers::kModel);
    h.step();

    const std::vector<double> reference = coverage(ball(kSize * 4, 0), 4);
    struct Case {
        const char* name;
        std::uint32_t layers;
        double fewest, most;  // in-between pixels per edge pixel of the reference
        bool closer;          // nearer the reference than the jagged picture
    };
    const Case cases[] = {
        {"jagged", 0, 0.0, 0.05, false},
        {"another layer smoothed", Layers::bit(Layers::kDefault), 0.0, 0.05, false},
        {"smoothed", Layers::bit(Layers::kModel), 0.7, 1.5, true},
    };
    auto between = [](double c) { return c > 0.1 && c < 0.9; };
    int edge = 0;
    for (double c : reference) edge += between(c);
    ASSERT_GT(edge, 50);
    double jagged_error = 0;
    for (const Case& c : cases) {
        const std::vector<double> drawn = coverage(ball(kSize, c.layers), 1);
        int in_between = 0;
        double error = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            in_between += between(drawn[i]);
            error += std::abs(drawn[i] - reference[i]);
        }
        const double per_edge_pixel = static_cast<double>(in_between) / edge;
        EXPECT_GE(per_edge_pixel, c.fewest) << c.name;
        EXPECT_LE(per_edge_pixel, c.most) << c.name;
        if (c.layers == 0) jagged_error = error;
        // Smoothing takes the picture a good part of the way towards the reference.
        if (c.closer) {
            EXPECT_LT(error, 0.85 * jagged_error) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine
