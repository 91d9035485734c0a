/*
 * Turns elapsed game time into a progress value and drives a tween through delay, passes and
 * completion. advance() adds the frame's time, begin() reads the start value once, and complete()
 * sets the final value and runs the callback. The time includes the delay, so each calculation
 * subtracts it first.
 */
#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"
#include "engine/tween/tween.h"

namespace engine::detail {

void run_completion(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::error("{} in the completion of a {}: {}", type_name_of(e), what, e.what());
    } catch (...) {
        Log::error("Unknown error in the completion of a {}", what);
    }
}

double TweenState::advance(double dt) {
    if (done()) return -1.0;
    time += dt;
    if (time + kTimeTolerance < delay) return -1.0;
    begin();

    const double active = std::max(0.0, time - delay);
    // Endless tweens have loops of -1 and so a negative total, which is why the test below asks
    // for loops > 0. Zero durations finish there too, before anything divides by the duration.
    const double total = static_cast<double>(duration) * loops;
    if (duration <= 0.0f || (loops > 0 && active + kTimeTolerance >= total)) {
        complete();
        // With a total of 1 s and 1.25 s active, 0.25 s is returned as left over.
        return duration <= 0.0f ? active : std::max(0.0, active - total);
    }

    // A pass boundary within the tolerance already counts as the next pass.
    const double pass = std::floor((active + kTimeTolerance) / duration);
    // When the tolerance rounds a pass up early, the difference is slightly negative; the clamp
    // makes it 0.
    const double into = std::clamp(active - pass * duration, 0.0, static_cast<double>(duration));
    const float s = static_cast<float>(into / duration);
    // In a yoyo every second pass is the forward pass played backwards.
    const bool backwards = loop_type == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0;
    const float t = backwards ? 1.0f - s : s;
    if (can_touch()) apply(curve ? curve->evaluate(t) : engine::ease(ease, t));
    return -1.0;
}

void TweenState::finish_now() {
    if (done()) return;
    // A tween killed during its delay has not read its start value, which an even yoyo needs to
    // end on.
    begin();
    complete();
}

float TweenState::elapsed() const {
    if (finished) return duration;
    const double active = time - delay;
    if (active <= 0.0 || duration <= 0.0f) return 0.0f;
    const double into = std::fmod(active, static_cast<double>(duration));
    return static_cast<float>(into);
}

bool TweenState::ends_at_end() const {
    // A yoyo with an even number of passes ends where it started.
    return loop_type == LoopType::Restart || loops < 0 || loops % 2 == 1;
}

void TweenState::begin() {
    if (started) return;
    started = true;
    if (can_touch()) read_start();
}

void TweenState::complete() {
    // Set before the setter and callback run, so a kill() from inside them finds the tween done
    // and returns.
    finished = true;
    if (can_touch()) apply_exact(ends_at_end());
    run_completion(on_complete, "tween");
}

}  // namespace engine::detail
