/*
 * Each frame turns how far the right half has slid into one glow strength, which drives the
 * crack's and the spill's alpha and the bricks' tint.
 */
#include "game/scenes/kiln_glow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace scenes {

void KilnGlow::on_frame() {
    if (!right_half) return;
    const float x = right_half->transform().local_position().x;
    // Works whichever way the half slides, but closed_x and open_x must differ.
    const float open = std::clamp((x - closed_x) / (open_x - closed_x), 0.0f, 1.0f);
    // Slow, uneven breathing of the fire: two slow waves that never line up.
    const float t = static_cast<float>(engine::Time::now());
    const float flicker = 0.86f + 0.09f * std::sin(t * 8.1f) + 0.05f * std::sin(t * 21.7f + 1.3f);
    const float shut = 1.0f - open;
    // Squared, so the glow falls off early: half open, shut is 0.5 and a quarter of the flicker is
    // left.
    intensity_ = shut * shut * flicker;
    if (crack) crack->set_color({1.0f, 0.62f, 0.25f, crack_alpha * intensity_});
    if (spill) spill->set_color({1.0f, 0.45f, 0.15f, spill_alpha * intensity_});
    if (brick) {
        const engine::Color hot{0.95f, 0.45f, 0.22f, 1.0f};
        brick->set_color(engine::Color::lerp(brick_color, hot, 0.45f * intensity_));
    }
}

}  // namespace scenes
