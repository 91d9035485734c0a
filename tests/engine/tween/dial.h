#pragma once

// Dial: a float property for the tween tests that counts what the tween does to it and
// when it first set it.

#include <cstdint>

#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace engine::tween_testing {

struct Dial {
    float value = 0.0f;
    int reads = 0;
    int writes = 0;
    std::uint64_t first_write_frame = 0;

    Tween to(float end, float duration) {
        return Tween::to(
            [this] {
                ++reads;
                return value;
            },
            [this](float v) {
                if (writes++ == 0) first_write_frame = Time::frame_count();
                value = v;
            },
            end, duration);
    }
};

}  // namespace engine::tween_testing
