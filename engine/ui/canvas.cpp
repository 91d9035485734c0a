/*
 * Works out how many pixels a canvas unit takes and sizes, centres and scales the canvas to cover
 * the screen. Being enabled or disabled adds it to or removes it from the UI system.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scale_factor() const {
    if (expand) {
        const Rect safe = Screen::safe_area();
        // The smaller ratio lets both sides fit: 720 x 1280 in a safe area of 1080 x 2400 gives
        // min(1.5, 1.875) = 1.5.
        return std::min(safe.width / reference_resolution.x, safe.height / reference_resolution.y);
    }
    float w = static_cast<float>(Screen::width()) / reference_resolution.x;
    float h = static_cast<float>(Screen::height()) / reference_resolution.y;
    // Alike in log space, so that halving one and doubling the other balance out.
    return std::exp2(std::log2(w) * (1.0f - match) + std::log2(h) * match);
}

void Canvas::fit_to_screen() {
    float scale = scale_factor();
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    UiRect* rect = get_component<UiRect>();
    rect->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    // Both anchors are the same point, so the size delta is the whole size in canvas units;
    // multiplied by the scale it gives back the screen's pixels.
    rect->set_size_delta({w / scale, h / scale});
    transform().set_local_position({w * 0.5f, h * 0.5f, 0.0f});
    transform().set_local_rotation(Quaternion::identity());
    transform().set_local_scale({scale, scale, 1.0f});
}

void Canvas::on_enable() {
    UiSystem::get().add(*this);
}
void Canvas::on_disable() {
    UiSystem::get().remove(*this);
}

}  // namespace engine
