#pragma once

// A canvas on the headless screen (720 x 1280, one canvas unit a pixel) and helpers to put
// widgets on it.

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

using namespace engine;

inline SceneObject& make_canvas() {
    auto& object = SceneObject::create("Canvas");
    object.add_component<Canvas>();
    return object;
}

// A child of `parent` centred at `centre` (canvas units from the parent's centre).
inline SceneObject& make_child(SceneObject& parent, const char* name, Vector2 centre,
                               Vector2 size) {
    auto& object = SceneObject::create(name);
    object.transform().set_parent(&parent.transform(), false);
    auto& rect = object.add_component<UiRect>();
    rect.set_size_delta(size);
    rect.set_anchored_position(centre);
    return object;
}

inline Image& make_image(SceneObject& parent, const char* name, Vector2 centre, Vector2 size,
                         Color color) {
    auto& image = make_child(parent, name, centre, size).add_component<Image>();
    image.set_color(color);
    return image;
}

// The screen as it is now, bottom row first.
inline std::shared_ptr<Texture> screen_picture() {
    int w = Screen::width(), h = Screen::height();
    auto picture = std::make_shared<Texture>(w, h);
    RenderTarget::set_active(nullptr);
    picture->read_pixels(0, 0, w, h, 0, 0);
    return picture;
}

// A screen point of a canvas position (canvas centre at the screen's, one unit a pixel).
inline Vector2 screen_point(Vector2 canvas_position) {
    return {360 + canvas_position.x, 640 + canvas_position.y};
}

}  // namespace ui_test
