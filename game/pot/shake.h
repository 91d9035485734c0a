#pragma once

// Shake: rocks its object back and forth about its forward axis, then rests upright for a
// while, over and over. Each swing phase goes on from the angle and direction where the
// last one stopped.

#include "engine/core/component.h"

namespace GameViews::ViewUtils {

class Shake : public engine::Component {
public:
    // Scene data.
    float _Speed = 5.0f;        // swing speed in degrees per second; also the rest clock's rate
    float _OffsetMax = 15.0f;   // upper end of the swing, degrees
    float _OffsetMin = -15.0f;  // lower end of the swing, degrees
    float _SlientInt = 30.0f;   // degrees of swing travel before a rest
    float _SlientTime = 30.0f;  // length of a rest, in rest-clock units (seconds x _Speed)

    // Runtime state.
    float clockwise = 1.0f;  // swing direction, +1 or -1
    float currOffset = 0.0f;
    float slient = 0.0f;      // swing travel since the last rest
    float slientTime = 0.0f;  // rest clock

protected:
    void on_frame() override;
};

}  // namespace GameViews::ViewUtils
