#pragma once

// The engine run headless with a canvas on its screen (720 x 1280, one canvas unit a pixel,
// the canvas centre at the screen's), and helpers to put UI on it, touch it and read the
// screen back.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/vector3.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "framework/ui/ui_image.h"

namespace ui_framework_test {

using namespace engine;
using Harness = engine::testing::Harness;

inline SceneObject& make_canvas() {
    auto& object = SceneObject::create("Canvas");
    object.add_component<Canvas>();
    return object;
}

// A child of parent centred at `centre` (canvas units from the parent's centre).
inline SceneObject& make_child(SceneObject& parent, const char* name, Vector2 centre = {0, 0},
                               Vector2 size = {100, 100}) {
    auto& object = SceneObject::create(name);
    object.transform().set_parent(&parent.transform(), false);
    auto& rect = object.add_component<UiRect>();
    rect.set_size_delta(size);
    rect.set_anchored_position(centre);
    return object;
}

inline UIImage& make_image(SceneObject& parent, const char* name, Vector2 centre = {0, 0},
                           Vector2 size = {100, 100}, Color color = Color::white()) {
    auto& image = make_child(parent, name, centre, size).add_component<UIImage>();
    image.set_color(color);
    return image;
}

inline Vector2 screen_point(Vector2 canvas_position) {
    return {360 + canvas_position.x, 640 + canvas_position.y};
}

// A finger on the canvas: each call is one frame of the harness with the touch's event.
struct Finger {
    Harness& h;
    int id = 1;
    void down(Vector2 at) { send(at, TouchPhase::Began); }
    void move(Vector2 at) { send(at, TouchPhase::Moved); }
    void up(Vector2 at) { send(at, TouchPhase::Ended); }
    void tap(Vector2 at) {
        down(at);
        up(at);
    }
    void send(Vector2 at, TouchPhase phase) {
        Input::inject_touch(id, screen_point(at), phase);
        h.step();
    }
};

// The screen as it is now, bottom row first.
inline std::shared_ptr<Texture> screen_picture() {
    int w = Screen::width(), h = Screen::height();
    auto picture = std::make_shared<Texture>(w, h);
    RenderTarget::set_active(nullptr);
    picture->read_pixels(0, 0, w, h, 0, 0);
    return picture;
}

inline Color32 pixel_at(const Texture& picture, Vector2 canvas_position) {
    Vector2 p = screen_point(canvas_position);
    return picture.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Written where a person can look at it; returns the path.
inline std::string save_png(const Texture& picture, const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    std::vector<std::uint8_t> png = picture.encode_to_png();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

inline void expect_near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f,
                        const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace ui_framework_test
