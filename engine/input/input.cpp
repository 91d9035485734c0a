/*
 * Queues touch and mouse events and turns them, once a frame, into the state that queries read.
 * The static Input calls go through the current Runtime's InputSystem: injecting appends to its
 * pending events, querying reads its touches, pointer and button flags. on_input first ages last
 * frame's state, then applies the pending events in order and carries over those that must wait.
 * An injected event therefore shows in no query until on_input has applied it.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

InputSystem& system() { return Runtime::current().system<InputSystem>(); }

bool valid_button(int button) { return button >= 0 && button < 3; }

bool g_gestures = true;

}  // namespace

int Input::touch_count() { return static_cast<int>(system().touches().size()); }

Touch Input::get_touch(int index) {
    const auto& touches = system().touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw IndexError("There is no touch " + std::to_string(index) + ".");
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return system().touches(); }

Vector3 Input::mouse_position() {
    Vector2 m = system().mouse();
    return {m.x, m.y, 0.0f};
}

bool Input::get_mouse_button(int button) { return system().held(button); }
bool Input::get_mouse_button_down(int button) { return system().pressed(button); }
bool Input::get_mouse_button_up(int button) { return system().released(button); }

void Input::inject_touch(int finger_id, Vector2 position, TouchPhase phase) {
    system().queue({InputSystem::Event::Kind::Touch, finger_id, position, phase, false});
}

void Input::inject_mouse_move(Vector2 position) {
    system().queue({InputSystem::Event::Kind::MouseMove, 0, position, TouchPhase::Moved, false});
}

void Input::inject_mouse_button(int button, bool down) {
    // Checked before queueing, because on_input uses the id as an index into the three-element
    // button arrays without a check of its own.
    if (!valid_button(button)) throw ArgumentError("Mouse buttons are 0, 1 and 2.", "button");
    system().queue({InputSystem::Event::Kind::MouseButton, button, {}, TouchPhase::Began, down});
}

// The range check comes first, so a button such as 3 or -1 reads as not held and never indexes the
// array; pressed and released do the same.
bool InputSystem::held(int button) const { return valid_button(button) && held_[static_cast<std::size_t>(button)]; }
bool InputSystem::pressed(int button) const {
    return valid_button(button) && pressed_[static_cast<std::size_t>(button)];
}
bool InputSystem::released(int button) const {
    return valid_button(button) && released_[static_cast<std::size_t>(button)];
}

void InputSystem::on_input() {
    std::uint64_t frame = Runtime::current().time().frame;
    // A second call in the same frame must do nothing: it would clear the pressed and released
    // flags and turn a fresh touch from Began to Stationary in mid-frame.
    if (frame == updated_frame_) return;
    updated_frame_ = frame;
    // Last frame's lifted fingers go; the others stand still until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs before the events are applied: a touch left at Began from last frame would keep that
    // phase through moves, and its lift would be put off again each frame.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta_position = Vector2();
    }
    pressed_.fill(false);
    released_.fill(false);

    std::vector<Event> events = std::move(pending_);
    pending_.clear();
    // A quick click or tap (a touchpad's, a test tool's) can go down and up between two
    // frames. A button or finger changes at most once a frame: a change past that waits
    // for the next frame, with everything after it for the same button or finger, so that
    // one frame sees the click held and the next sees it released.
    std::vector<Event> later;
    std::array<bool, 3> button_waits{};
    std::vector<int> fingers_wait;
    auto finger_waits = [&](int id) {
        return std::find(fingers_wait.begin(), fingers_wait.end(), id) != fingers_wait.end();
    };
    for (const Event& e : events) {
        if (e.kind == Event::Kind::MouseMove) {
            mouse_ = e.position;
            continue;
        }
        if (e.kind == Event::Kind::MouseButton) {
            auto b = static_cast<std::size_t>(e.id);
            const bool changed = pressed_[b] || released_[b];
            // Down then up in one batch: the down sets pressed_ and held_, then the up differs
            // from held_ and waits. A repeated down equals held_ and passes without effect.
            if (button_waits[b] || (changed && e.down != held_[b])) {
                button_waits[b] = true;
                later.push_back(e);
                continue;
            }
            if (e.down && !held_[b]) pressed_[b] = true;
            if (!e.down && held_[b]) released_[b] = true;
            held_[b] = e.down;
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.finger_id == e.id; });
        bool down = it != touches_.end() && it->phase != TouchPhase::Ended &&
                    it->phase != TouchPhase::Canceled;
        if (finger_waits(e.id)) {
            later.push_back(e);
            continue;
        }
        if (e.phase == TouchPhase::Began) {
            if (down) continue;
            if (it != touches_.end()) {  // lifted this frame: down again on the next
                fingers_wait.push_back(e.id);
                later.push_back(e);
                continue;
            }
            touches_.push_back({e.id, e.position, Vector2(), TouchPhase::Began});
            continue;
        }
        if (!down) continue;
        const bool lifts = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
        // A tap whose Began and Ended arrive together shows Began this frame, Ended the next, and
        // is gone the frame after.
        if (lifts && it->phase == TouchPhase::Began) {
            fingers_wait.push_back(e.id);
            later.push_back(e);
            continue;
        }
        // Moves within a frame add up: x going from 10 to 14 to 17 gives a delta of 7.
        it->delta_position = it->delta_position + (e.position - it->position);
        it->position = e.position;
        if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else {
            it->phase = e.phase;  // Ended or Canceled
        }
    }
    // What waited goes in ahead of events queued from now on, which keeps the order for each
    // finger and button.
    pending_ = std::move(later);
}

bool Gestures::enabled() { return g_gestures; }
void Gestures::set_enabled(bool enabled) { g_gestures = enabled; }

}  // namespace engine
