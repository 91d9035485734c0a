/*
 * Rasterises white sprites whose alpha comes from a signed distance. Each public function hands
 * draw() a lambda that measures from a pixel's centre to the shape's edge, in pixels and negative
 * inside; coverage() turns that into alpha.
 */
#include "game/scenes/ui_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/texture.h"

namespace scenes::art {

namespace {

using engine::Color32;
using engine::Texture;

// Coverage of a pixel by a shape given its signed distance (negative inside), over one
// pixel of soft edge.
float coverage(float signed_distance) {
    // An edge through the pixel's centre (distance 0) gives 0.5; half a pixel inside gives 1, half
    // a pixel outside 0.
    return std::clamp(0.5f - signed_distance, 0.0f, 1.0f);
}

std::shared_ptr<engine::Sprite> draw(const char* name, int width, int height,
                                     const std::function<float(float, float)>& distance) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->wrap = engine::WrapMode::Clamp;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float a = coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            texture->set_pixel(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))));
        }
    }
    // Drawn as made, never read: the device keeps the only copy.
    texture->release_pixels_once_uploaded();
    return engine::Sprite::whole(name, texture);
}

constexpr int kCircleSize = 128;

}  // namespace

std::shared_ptr<engine::Sprite> disc() {
    return draw("Disc", kCircleSize, kCircleSize, [](float x, float y) {
        const float c = kCircleSize * 0.5f;
        // The radius, 63 of 64, keeps the soft edge inside the texture.
        return std::hypot(x - c, y - c) - (c - 1.0f);
    });
}

std::shared_ptr<engine::Sprite> ring(float thickness) {
    const float c = kCircleSize * 0.5f;
    const float outer = c - 1.0f;
    // At thickness 0.18 this is 5.67: the band centres on radius 57.33 and its outer edge stays at
    // 63.
    const float half = outer * thickness * 0.5f;
    return draw("Ring", kCircleSize, kCircleSize, [=](float x, float y) {
        return std::abs(std::hypot(x - c, y - c) - (outer - half)) - half;
    });
}

std::shared_ptr<engine::Sprite> rounded_rect(int width, int height, int radius) {
    const float hw = static_cast<float>(width) * 0.5f, hh = static_cast<float>(height) * 0.5f;
    // Capped at half the shorter side: 40 × 20 with radius 16 gets 10, a pill.
    const float r = static_cast<float>(std::min({radius, width / 2, height / 2}));
    return draw("RoundedRect", width, height, [=](float x, float y) {
        float qx = std::abs(x - hw) - (hw - r), qy = std::abs(y - hh) - (hh - r);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Outside the inner box the hypotenuse rounds the corners; within it the negative term
        // keeps the distance falling inward.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

}  // namespace scenes::art
