#pragma once

// Time: the frame clock of the running engine.
// Game time advances by each frame's real duration times the time scale; real time
// does not scale. Inside a physics step, delta() is the fixed step.

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time this frame covers (the fixed step inside a physics step).
    static float delta();
    // The same frame's duration without the time scale.
    static float unscaled_delta();
    // Game seconds since the engine started, at the start of this frame.
    static double now();
    // Unscaled seconds since the engine started, at the start of this frame.
    static double unscaled_now();
    // Real seconds since the engine started, read from its clock at the moment of the call.
    static double real_now();
    // Game time of the physics simulation: a whole number of fixed steps.
    static double fixed_now();

    static float scale();
    // A scale of 0 stops game time (and with it physics steps, delayed calls and timed waits).
    static void set_scale(float scale);

    // Seconds per physics step: 0.02, fifty steps a second.
    static float fixed_step();
    static void set_fixed_step(float seconds);

    // Frames started so far; the first frame is frame 1.
    static std::uint64_t frame_count();
    static bool in_physics_step();
};

// Two instants closer than this count as the same: frame times such as 1/60 s do not add
// up exactly in binary, and a wait of one second must end on the frame that reaches it.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace engine
