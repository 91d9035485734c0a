#pragma once

// PlayerPress: what the player is doing with the tools, as the rig reads it from the input
// once a frame. The rig is the only reader of the input for the tools; what answers the
// player (the hand's shaping, the studio's sound) listens to this instead.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace GameUtils::Control {

// The tool a press works with.
enum class HeldTool { None, Clamp, Hand, Brush };

struct PlayerPress {
    HeldTool tool = HeldTool::None;  // None: no press is the tools' (up, or down on the UI)
    bool down = false;               // a finger, or the mouse's left button, is down for the tools
    bool fresh = false;              // it went down this frame
    engine::Vector3 point;           // where, in screen pixels
    engine::Vector2 drag;            // pixels moved since the last frame; zero on a fresh press
};

}  // namespace GameUtils::Control
