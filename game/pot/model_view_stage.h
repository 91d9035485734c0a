#pragma once

#include <cstdint>

namespace GameViews {

// The stages of the pottery screen, in the order of play.
enum class ModelViewStage : std::int32_t {
    LockScreen = 0,
    Shaping = 1,
    Painting = 2,
    Baking = 3,
    Baking2 = 4,
    Reward = 5,
};

}  // namespace GameViews
