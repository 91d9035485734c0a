#pragma once

// KilnGlow: the kiln's heat, seen. While its two halves are closed it glows from inside: an
// orange light through the crack between them, spilling on the table around its foot, and
// its bricks warmed, all flickering softly; the glow fades as the halves part and is gone
// once they are open.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

namespace scenes {

class KilnGlow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> right_half;  // its local x: closed_x shut, open_x open
    float closed_x = 0.0f, open_x = 1.0f;
    std::shared_ptr<engine::Material> crack, spill, brick;
    engine::Color brick_color;  // the bricks cold
    float crack_alpha = 1.0f, spill_alpha = 0.7f;

    // The glow now: 0 (open) to about 1 (shut, at the flicker's height).
    float intensity() const { return intensity_; }

protected:
    void on_frame() override;

private:
    float intensity_ = 0.0f;
};

}  // namespace scenes
