/*
 * Builds small scenes, reads what a camera drew into a Picture in memory, and reduces it to
 * numbers a test can compare. A test adds shapes and a camera, calls the camera's render, and
 * passes its target to read_picture, then either looks up single pixels or has silhouette measure
 * what stands out from the background. The near overloads compare colours and vectors within a
 * tolerance and print both values on failure.
 */
#include "render_test_support.h"

#include <cmath>
#include <fstream>
#include <string_view>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::render_testing {

// Rows lie one after the other, so in a picture 5 wide (4, 2) is index 14. Only the final index is
// checked, so x must stay below width: (5, 0) would give index 5, the first pixel of row 1.
Color32 Picture::at(int x, int y) const {
    return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x));
}

void Picture::save(const std::string& path) const {
    Texture texture(width, height);
    texture.set_pixels(pixels);
    std::vector<std::uint8_t> png = texture.encode_to_png();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

Picture read_picture(RenderTarget* target) {
    int width = target != nullptr ? target->width() : Screen::width();
    int height = target != nullptr ? target->height() : Screen::height();
    Texture texture(width, height);
    // Reading pixels takes them from the active target, so this one is made active for the read
    // and the previous one put back for the caller.
    RenderTarget* before = RenderTarget::active();
    RenderTarget::set_active(target);
    texture.read_pixels(0, 0, width, height, 0, 0);
    RenderTarget::set_active(before);
    return Picture{width, height, texture.pixels()};
}

Silhouette silhouette(const Picture& picture, Color32 background) {
    Silhouette s;
    // Starting the minimum past the last column, with the maximum at -1, lets the first pixel
    // found set both. With none found they stay so, and a picture 32 wide gives a width() of -32:
    // check count first.
    s.min_x = picture.width;
    s.min_y = picture.height;
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Color32 p = picture.at(x, y);
            if (p == background) continue;
            ++s.count;
            s.min_x = std::min(s.min_x, x);
            s.min_y = std::min(s.min_y, y);
            s.max_x = std::max(s.max_x, x);
            s.max_y = std::max(s.max_y, y);
            // Pixel x covers x to x + 1, so columns 10 to 21 average to 16.0, their true middle.
            s.centre_x += x + 0.5;
            s.centre_y += y + 0.5;
            r += p.r;
            g += p.g;
            b += p.b;
            a += p.a;
        }
    }
    // With no pixels the centre and mean keep their defaults, avoiding a division by zero.
    if (s.count > 0) {
        double n = s.count;
        s.centre_x /= n;
        s.centre_y /= n;
        s.mean = Color(static_cast<float>(r / n / 255.0), static_cast<float>(g / n / 255.0),
                       static_cast<float>(b / n / 255.0), static_cast<float>(a / n / 255.0));
    }
    return s;
}

SceneObject& add_shape(const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vector3 position) {
    SceneObject& object = SceneObject::create(name);
    object.add_component<MeshFilter>().set_shared_mesh(std::move(mesh));
    object.add_component<MeshRenderer>().set_shared_material(std::move(material));
    object.transform().set_position(position);
    return object;
}

std::shared_ptr<Material> material(const char* shader, Color color) {
    auto out = std::make_shared<Material>(shader);
    out->set_color(color);
    return out;
}

Camera& add_camera(Vector3 position, int width, int height) {
    SceneObject& object = SceneObject::create("Camera");
    object.transform().set_position(position);
    Camera& camera = object.add_component<Camera>();
    // Clearing to the same colour that tests pass to silhouette is what makes untouched pixels
    // drop out of its count.
    camera.background_color = kBackground.to_color();
    camera.target_texture = std::make_shared<RenderTarget>(width, height);
    return camera;
}

::testing::AssertionResult near(const Color& actual, const Color& expected, float tolerance) {
    float worst = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                            std::fabs(actual.b - expected.b), std::fabs(actual.a - expected.a)});
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

::testing::AssertionResult near(const Vector3& actual, const Vector3& expected, float tolerance) {
    // The largest difference on one axis decides, not the distance: (3, 4, 0) apart counts as 4,
    // not 5.
    float worst = std::max({std::fabs(actual.x - expected.x), std::fabs(actual.y - expected.y),
                            std::fabs(actual.z - expected.z)});
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

}  // namespace engine::render_testing
