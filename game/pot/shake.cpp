/*
 * Alternates between swinging and resting, using the travel in slient and the clock in slientTime
 * to choose the phase; both are zeroed when a rest ends.
 */
#include "game/pot/shake.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace GameViews::ViewUtils {

void Shake::on_frame() {
    const float dt = engine::Time::delta();
    engine::Transform& t = transform();

    if (slient < _SlientInt) {
        float step;
        // The last step is cut to what remains: at 14.95 of 15, a step of 0.1 becomes 0.05 and the
        // direction turns.
        if (clockwise > 0.0f && _OffsetMax - currOffset < _Speed * dt) {
            clockwise = -1.0f;
            step = _OffsetMax - currOffset;
            currOffset = _OffsetMax;  // exactly on the end, whatever the rounding of the sum
        } else if (clockwise < 0.0f && currOffset - _OffsetMin < _Speed * dt) {
            clockwise = 1.0f;
            step = -(currOffset - _OffsetMin);
            currOffset = _OffsetMin;
        } else {
            step = clockwise * _Speed * dt;
            currOffset += step;
        }
        t.rotate(t.forward(), step, engine::Space::Self);
        // Travel counts both ways. By default 15 degrees out and 15 back make 30, so the rest
        // begins close to upright.
        slient += std::abs(step);
    } else if (slientTime < _SlientTime) {
        // Resting upright: only the roll about the forward axis is undone.
        engine::Vector3 angles = t.euler_angles();
        t.set_rotation(engine::Quaternion::euler(angles.x, angles.y, 0.0f));
        // At speed 5, a rest of 30 units lasts 6 seconds.
        slientTime += dt * _Speed;
    } else {
        slient = 0.0f;
        slientTime = 0.0f;
    }
}

}  // namespace GameViews::ViewUtils
