/*
 * Builds the tweens that callers hold as handles. Each to() wraps its getter, setter and end value
 * in a typed state, and start() checks the duration, registers the state with the tween system and
 * returns a handle to it. The handle and the system share that one state, so the chained setters
 * change a tween that is already registered, and they work because it first advances on a later
 * frame.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

template <class T>
std::shared_ptr<detail::TweenState> make_state(std::function<T()> get, std::function<void(T)> set,
                                               T end) {
    if (!get) throw ArgumentAbsentError("A tween needs a getter.", "get");
    if (!set) throw ArgumentAbsentError("A tween needs a setter.", "set");
    return std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), end);
}

}  // namespace

Tween::Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

Tween Tween::start(std::shared_ptr<detail::TweenState> state, float duration) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with negative durations. Zero passes, and such a tween completes on its first
    // advance after the delay.
    if (!(duration >= 0.0f))
        throw ArgumentError("A tween's duration must not be negative.", "duration");
    state->duration = duration;
    // Copies the pointer, since the handle below still needs it. A duration that throws above
    // never gets this far, so nothing half set up is registered.
    TweenSystem::get().add(state);
    return Tween(std::move(state));
}

Tween Tween::to(std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
    return start(make_state(std::move(get), std::move(set), end), duration);
}

Tween Tween::to(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                float duration) {
    return start(make_state(std::move(get), std::move(set), end), duration);
}

Tween Tween::to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                float duration) {
    return start(make_state(std::move(get), std::move(set), end), duration);
}

Tween Tween::to(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                Quaternion end, float duration) {
    return start(make_state(std::move(get), std::move(set), end), duration);
}

Tween& Tween::set_ease(Ease ease) {
    if (state_) {
        state_->ease = ease;
        // advance() prefers a curve to the ease, so a curve left from an earlier call would hide
        // the new ease.
        state_->curve.reset();
    }
    return *this;
}

Tween& Tween::set_ease(const Curve& curve) {
    if (state_) state_->curve = curve;
    return *this;
}

Tween& Tween::set_delay(float seconds) {
    if (state_) state_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::set_loops(int count, LoopType type) {
    if (count == 0 || count < -1)
        throw ArgumentError("A tween runs at least one pass, or -1 for endless.", "count");
    if (state_) {
        state_->loops = count;
        state_->loop_type = type;
    }
    return *this;
}

Tween& Tween::set_target(const Object& target) {
    if (state_) {
        state_->target = Ref<const Object>(target);
        // Records that a target was given. Once it is destroyed, the null reference alone would
        // look like a tween that never had one, and the setter would still be called.
        state_->bound = true;
    }
    return *this;
}

Tween& Tween::on_complete(std::function<void()> callback) {
    if (state_) state_->on_complete = std::move(callback);
    return *this;
}

void Tween::kill(bool complete) {
    if (!state_) return;
    if (complete) {
        state_->finish_now();
    } else {
        state_->stop();
    }
}

bool Tween::is_active() const {
    return state_ && !state_->done();
}

float Tween::elapsed() const {
    return state_ ? state_->elapsed() : 0.0f;
}

float Tween::duration() const {
    return state_ ? state_->duration : 0.0f;
}

float Tween::delay() const {
    return state_ ? state_->delay : 0.0f;
}

}  // namespace engine
