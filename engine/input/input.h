#pragma once

// Input: the touches and the mouse as they are this frame. The app feeds it SDL's events
// (sdl_input.h); tests and the autoplay driver inject events. Either way the events wait
// until the input step at the start of the next frame, so that every component sees the
// same touches for the whole frame.
//
// A touch's phase: Began on the frame its finger went down, Moved on a frame it moved,
// Stationary on a frame it did neither, Ended (or Canceled) on the frame it lifted — and it
// is gone the frame after. Positions are pixels from the bottom left of the screen.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/system.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vector2 position;
    Vector2 delta_position;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touch_count();
    // The touches in the order their fingers went down; IndexError past the last.
    static Touch get_touch(int index);
    static const std::vector<Touch>& touches();

    static Vector3 mouse_position();
    // Buttons 0 (left), 1 (right), 2 (middle): held, went down this frame, went up this frame.
    static bool get_mouse_button(int button);
    static bool get_mouse_button_down(int button);
    static bool get_mouse_button_up(int button);

    // Events for the next frame's input step. Began for a finger that is down already, or
    // Moved/Ended for one that is not, are ignored.
    static void inject_touch(int finger_id, Vector2 position, TouchPhase phase);
    static void inject_mouse_move(Vector2 position);
    static void inject_mouse_button(int button, bool down);
};

// Where the input state lives; applies the waiting events at the start of each frame.
class InputSystem : public System {
public:
    // Once a frame: other systems that read input at the start of the frame call it first.
    void on_input() override;

    struct Event {
        enum class Kind { Touch, MouseMove, MouseButton } kind;
        int id;  // finger or button
        Vector2 position;
        TouchPhase phase;
        bool down;
    };
    void queue(const Event& event) { pending_.push_back(event); }

    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mouse() const { return mouse_; }
    bool held(int button) const;
    bool pressed(int button) const;
    bool released(int button) const;

private:
    std::uint64_t updated_frame_ = 0;
    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    Vector2 mouse_;
    std::array<bool, 3> held_{};
    std::array<bool, 3> pressed_{};
    std::array<bool, 3> released_{};
};

// The touch-gesture library's global switch: while it is off, no touch reaches the game's
// gesture handling. Game code switches it with the stages of play.
class Gestures {
public:
    static bool enabled();
    static void set_enabled(bool enabled);
};

}  // namespace engine
