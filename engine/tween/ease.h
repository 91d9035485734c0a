#pragma once

// Easing: how a tween's progress follows its time. Every ease maps 0 to 0 and 1 to 1; the
// back and elastic ones overshoot on the way. engine/tween/README.md gives each formula.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses unless told otherwise: starting gently and settling gently, so that a
// camera or a panel never jumps into its move.
inline constexpr Ease kDefaultEase = Ease::InOutSine;

// The eased progress at time t in [0, 1] (t is clamped).
float ease(Ease kind, float t);

}  // namespace engine
