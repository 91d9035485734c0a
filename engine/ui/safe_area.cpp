/*
 * Turns the screen's safe area into anchor fractions on the object's own UiRect.
 */
#include "engine/ui/safe_area.h"

#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void SafeArea::fit() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (w < 1.0f || h < 1.0f) return;
    const Rect safe = Screen::safe_area();
    UiRect* rect = get_component<UiRect>();
    // Safe from y 100 to 1900 on a 2000 high screen gives 0.05 and 0.95.
    rect->set_anchors({safe.x / w, safe.y / h}, {safe.x_max() / w, safe.y_max() / h});
    rect->set_size_delta({0, 0});
    rect->set_anchored_position({0, 0});
}

}  // namespace engine
