#pragma once

// Slider: a value between its limits, shown by a fill rectangle that spans the part of the
// slider's width the value has reached. (The game's sliders are display bars; the value is
// set by code.)

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Slider : public Component {
public:
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // ArgumentError when min is above max.
    void set_limits(float min, float max);
    bool whole_numbers = false;

    float value() const { return value_; }
    // Clamped to the limits (and rounded with whole numbers); on_value_changed when it moved.
    void set_value(float value);
    // Where the value lies between the limits, 0 to 1.
    float normalized_value() const;

    // Its anchors are set from 0 to the normalized value across.
    Ref<UiRect> fill_rect;
    Event<float> on_value_changed;

protected:
    void on_create() override { update_fill(); }

private:
    void update_fill();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
