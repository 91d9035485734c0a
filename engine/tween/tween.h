#pragma once

// Tween: a value moving from where it is to an end value over a duration, through a getter
// and a setter. A Tween is a small handle sharing the running tween's state; copies refer
// to the same tween, and a default-constructed handle refers to none.
//
//   Tween::local_position(lid.transform(), {0, 1, 0}, 0.4f)
//       .set_ease(Ease::OutBack)
//       .set_delay(0.1f)
//       .on_complete([&] { lid_open = true; });
//
// Tweens advance in the frame's animation step, in game time (see README.md for the
// rules): a new tween first advances on the next frame and reads its start value then
// (after its delay); on the frame that reaches its end it is set exactly to the end value
// and its completion runs.

#include <functional>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"

namespace engine {

class Camera;
class Curve;
class Object;
class Transform;

// Restart: every pass runs from the start value to the end. Yoyo: passes alternate
// forwards and backwards.
enum class LoopType { Restart, Yoyo };

namespace detail {
class TweenState;
}

class Tween {
public:
    Tween() = default;

    // Any property, through a getter and a setter. Raises ArgumentAbsentError for an empty
    // getter or setter and ArgumentError for a negative duration. Needs a running runtime.
    static Tween to(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
    static Tween to(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                    float duration);
    static Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                    float duration);
    // Slerps along the shorter arc.
    static Tween to(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                    Quaternion end, float duration);

    // Shortcuts, bound to the camera or the transform's object.
    static Tween field_of_view(Camera& camera, float end, float duration);
    static Tween position(Transform& transform, Vector3 end, float duration);  // world
    static Tween position_x(Transform& transform, float end, float duration);
    static Tween position_y(Transform& transform, float end, float duration);
    static Tween position_z(Transform& transform, float end, float duration);
    static Tween local_position(Transform& transform, Vector3 end, float duration);
    // Turns the short way from the rotation at the start to Quaternion::euler(end_degrees).
    static Tween local_rotation(Transform& transform, Vector3 end_degrees, float duration);
    static Tween local_scale(Transform& transform, Vector3 end, float duration);

    // The setters return the handle for chaining; on an empty handle they do nothing.
    Tween& set_ease(Ease ease);
    // The curve's value at elapsed / duration is the progress.
    Tween& set_ease(const Curve& curve);
    // Seconds of game time before the first pass; the start value is read after it.
    Tween& set_delay(float seconds);
    // count passes in all (at least 1), or -1 for endless. Raises ArgumentError otherwise.
    Tween& set_loops(int count, LoopType type = LoopType::Restart);
    // Once destroyed, the target is no longer touched; time and completion go on.
    Tween& set_target(const Object& target);
    // Replaces the completion callback. It runs once, when the last pass ends (or on
    // kill(true)); an error it raises is logged.
    Tween& on_complete(std::function<void()> callback);

    // Stops the tween. Without completing, the value stays as it is; with, it jumps to
    // the end value and the completion runs. A finished or killed tween ignores it.
    void kill(bool complete = false);

    // False for an empty handle and once the tween has finished or been killed.
    bool is_active() const;
    // Seconds into the current pass (0 during the delay, the duration once finished).
    float elapsed() const;
    // Seconds per pass.
    float duration() const;
    float delay() const;

    bool operator==(const Tween&) const = default;

private:
    friend class Sequence;

    explicit Tween(std::shared_ptr<detail::TweenState> state);
    static Tween start(std::shared_ptr<detail::TweenState> state, float duration);

    std::shared_ptr<detail::TweenState> state_;
};

}  // namespace engine
