#pragma once

// System: an engine subsystem (input, physics, tweens, rendering) that takes part in the
// frame at fixed points. Systems are made by Runtime::system<S>() on first use and live
// as long as the runtime; within one point they run in the order they were made.

namespace engine {

class System {
public:
    virtual ~System() = default;

    // Start of the frame, before any component hook: gather input.
    virtual void on_input() {}
    // After each fixed step's on_physics_step hooks: collision detection and contacts.
    virtual void on_physics() {}
    // After on_frame, delayed calls and routines: tweens and animation.
    virtual void on_animate() {}
    // After on_late_frame: draw.
    virtual void on_render() {}
    // At the end of the frame, after destructions and scene loads.
    virtual void on_frame_end() {}
};

}  // namespace engine
