/*
 * Gives static access to the clock kept by the current Runtime. Its TimeState is read afresh on
 * each call, and the two setters write into it after checking their input. real_now asks the
 * runtime's clock instead, so it can differ between two calls in one frame.
 */
#include "engine/core/time.h"

#include "engine/core/errors.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
const Runtime::TimeState& state() {
    return Runtime::current().time();
}
}  // namespace

float Time::delta() {
    return state().delta;
}
float Time::unscaled_delta() {
    return state().unscaled_delta;
}
double Time::now() {
    return state().now;
}
double Time::unscaled_now() {
    return state().unscaled_now;
}
double Time::real_now() {
    return Runtime::current().real_time();
}
double Time::fixed_now() {
    return state().fixed_now;
}
float Time::scale() {
    return state().scale;
}
float Time::fixed_step() {
    return state().fixed_step;
}
std::uint64_t Time::frame_count() {
    return state().frame;
}
bool Time::in_physics_step() {
    return state().in_physics_step;
}

void Time::set_scale(float scale) {
    // The negated test also rejects NaN, which compares false with everything; 0 passes and stops
    // game time.
    if (!(scale >= 0.0f)) throw ArgumentError("The time scale cannot be negative.", "scale");
    Runtime::current().time().scale = scale;
}

void Time::set_fixed_step(float seconds) {
    // NaN is rejected here too, and so is 0, since steps of no length could not move physics time
    // forward.
    if (!(seconds > 0.0f)) throw ArgumentError("The fixed step must be positive.", "seconds");
    Runtime::current().time().fixed_step = seconds;
}

namespace detail {
std::uint64_t current_frame() {
    return Runtime::current().time().frame;
}
double current_game_time() {
    return Runtime::current().time().now;
}
double current_real_time() {
    return Runtime::current().real_time();
}
}  // namespace detail

}  // namespace engine
