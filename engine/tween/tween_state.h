#pragma once

// The state a tween or sequence handle shares with the tween system. Internal to
// engine/tween: game code holds Tween and Sequence handles.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/anim/curve.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType;

namespace detail {

// Calls a completion callback; an error it raises is logged and play goes on.
void run_completion(const std::function<void()>& callback, const char* what);

// What the tween system advances: a tween or a sequence.
class Playable {
public:
    virtual ~Playable() = default;

    // Adds dt seconds of game time. Returns the seconds left over past the end when this
    // advance finished it, or a negative number while it goes on.
    virtual double advance(double dt) = 0;
    // Jumps to the end and completes (kill with completion).
    virtual void finish_now() = 0;
    // Stops where it is, without completing.
    virtual void stop() { killed = true; }

    bool done() const { return finished || killed; }

    std::function<void()> on_complete;
    std::uint64_t created_frame = 0;  // a new one first advances on the frame after this
    bool owned = false;               // a sequence advances it, not the system
    bool finished = false;
    bool killed = false;
};

class TweenState : public Playable {
public:
    double advance(double dt) override;
    void finish_now() override;

    // Seconds into the current pass.
    float elapsed() const;

    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // passes in all; -1 forever
    LoopType loop_type{};
    Ease ease = kDefaultEase;
    std::optional<Curve> curve;  // used instead of ease when set
    Ref<const Object> target;
    bool bound = false;

    double time = 0.0;     // since the first advance, delay included
    bool started = false;  // the start value has been read

protected:
    virtual void read_start() = 0;
    // Sets the value at progress p (0 start, 1 end; eases may go beyond).
    virtual void apply(float p) = 0;
    // Sets the end value exactly (or the start value, where the last pass runs backwards).
    virtual void apply_exact(bool at_end) = 0;

private:
    // A bound tween whose target is gone keeps time but sets nothing.
    bool can_touch() const { return !bound || target.get() != nullptr; }
    bool ends_at_end() const;
    void begin();
    void complete();
};

inline float interpolate(float a, float b, float p) {
    return a + (b - a) * p;
}
inline Vector3 interpolate(Vector3 a, Vector3 b, float p) {
    return a + (b - a) * p;
}
inline Color interpolate(Color a, Color b, float p) {
    return Color::lerp_unclamped(a, b, p);
}
// Along the shorter arc; p beyond [0, 1] turns on past the ends.
inline Quaternion interpolate(Quaternion a, Quaternion b, float p) {
    return Quaternion::slerp_unclamped(a, b, p);
}

template <class T>
class ValueTween final : public TweenState {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    void read_start() override { start_ = get_(); }
    void apply(float p) override { set_(interpolate(start_, end_, p)); }
    void apply_exact(bool at_end) override { set_(at_end ? end_ : start_); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

}  // namespace detail
}  // namespace engine
