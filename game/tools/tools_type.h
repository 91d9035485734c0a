#pragma once

#include <cstdint>

namespace GameUtils::Control {

// The tools of the rig, as the stages pick them.
enum class ToolsType : std::int32_t {
    Empty = -1,  // no tool follows the finger
    Clamp = 0,   // shaping
    Brush = 1,   // painting
    Baker = 2,   // baking: the shield closes
    End = 3,     // baking is over: the shield opens
};

}  // namespace GameUtils::Control
