/*
 * Polls the screen's size and safe area each late frame, calling lay_out only on a change.
 */
#include "game/scenes/screen_layout.h"

#include "engine/render/render_system.h"

namespace scenes::pottery {

void ScreenLayout::on_late_frame() {
    const engine::Rect safe = engine::Screen::safe_area();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == width_ && h == height_ && safe.x == seen_.x && safe.y == seen_.y && safe.width == seen_.width &&
        safe.height == seen_.height)
        return;
    // Recorded even when lay_out is empty: one set later waits for the next change.
    width_ = w;
    height_ = h;
    seen_ = safe;
    if (lay_out) lay_out();
}

}  // namespace scenes::pottery
