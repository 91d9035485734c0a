#pragma once

// Glide: a value that follows its target smoothly, frame by frame, rising and falling at
// rates of its own (the time each takes to cover about two thirds of the way). Sound levels
// and pitches driven by play glide, so a sound never jumps (a jump in level is a click).

#include <cmath>

namespace engine {

class Glide {
public:
    Glide(float rise_seconds, float fall_seconds, float value = 0.0f)
        : rise_(rise_seconds), fall_(fall_seconds), value_(value) {}

    float value() const { return value_; }
    void jump_to(float value) { value_ = value; }

    // Moves on by `seconds` towards `target`; returns the new value.
    float follow(float target, float seconds) {
        const float time = target > value_ ? rise_ : fall_;
        if (time <= 0.0f || seconds <= 0.0f) {
            if (time <= 0.0f) value_ = target;
            return value_;
        }
        value_ += (target - value_) * (1.0f - std::exp(-seconds / time));
        if (std::abs(target - value_) < kClose) value_ = target;  // arrives, so a fade ends
        return value_;
    }

private:
    static constexpr float kClose = 1e-5f;  // -100 dB of full scale

    float rise_;
    float fall_;
    float value_;
};

}  // namespace engine
