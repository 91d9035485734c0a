/*
 * Changes of value or limits end in update_fill, which moves the fill's right anchor to the
 * value's fraction of the range.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"

namespace engine {

void Slider::set_limits(float min, float max) {
    if (min > max)
        throw ArgumentError("A slider's lower limit cannot be above its upper one.", "min");
    min_ = min;
    max_ = max;
    // Fits the old value to the new limits: 0.8 under limits 0 to 0.5 becomes 0.5, and listeners
    // are told.
    set_value(value_);
    update_fill();
}

void Slider::set_value(float value) {
    float v = std::clamp(value, min_, max_);
    if (whole_numbers) v = std::round(v);
    if (v == value_) {
        update_fill();
        return;
    }
    value_ = v;
    update_fill();
    on_value_changed.invoke(value_);
}

float Slider::normalized_value() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::update_fill() {
    if (UiRect* fill = fill_rect.get()) {
        fill->set_anchors({0.0f, fill->anchor_min().y}, {normalized_value(), fill->anchor_max().y});
    }
}

}  // namespace engine
