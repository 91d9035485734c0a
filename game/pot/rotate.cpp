/*
 * Scales the turn by the frame time, so the spin is equally fast at any frame rate.
 */
#include "game/pot/rotate.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace GameViews::ViewUtils {

void Rotate::on_frame() {
    if (!rotationEnabled) return;
    engine::Transform& t = transform();
    t.rotate(t.up(), static_cast<float>(speed) * engine::Time::delta(), engine::Space::Self);
}

}  // namespace GameViews::ViewUtils
