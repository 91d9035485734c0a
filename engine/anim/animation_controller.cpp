/*
 * Runs a small state machine whose current state picks the clip that poses the object. States are
 * referred to by their index in the list, and names are resolved when a default or a transition is
 * set, so a state must be added before anything names it. Each frame advances the state's time,
 * lets take_transition change the state, then writes the pose of whichever state is current by
 * then.
 */
#include "engine/anim/animation_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/time.h"

namespace engine {

void AnimationController::add_state(std::string name, AnimationClip clip) {
    if (std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; }))
        throw DuplicateKeyError(fmt::format("The state \"{}\" is already there.", name), "name");
    states_.push_back({std::move(name), std::move(clip)});
}

void AnimationController::set_default_state(std::string_view name) {
    default_state_ = index_of(name);
}

void AnimationController::add_transition(std::string_view from, std::string trigger,
                                         std::string_view to) {
    transitions_.push_back({index_of(from), std::move(trigger), index_of(to)});
}

void AnimationController::add_exit_transition(std::string_view from, std::string_view to) {
    transitions_.push_back({index_of(from), std::nullopt, index_of(to)});
}

void AnimationController::set_trigger(std::string_view name) {
    // Each name is held at most once, so setting a trigger twice before it is used still causes
    // one transition.
    if (!is_trigger_set(name)) triggers_.emplace_back(name);
}

void AnimationController::reset_trigger(std::string_view name) {
    std::erase(triggers_, name);
}

bool AnimationController::is_trigger_set(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::string& AnimationController::current_state() const {
    static const std::string none;
    return current_ ? states_[*current_].name : none;
}

std::size_t AnimationController::index_of(std::string_view state) const {
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const State& s) { return s.name == state; });
    if (it == states_.end())
        throw ArgumentError(fmt::format("There is no state \"{}\".", state), "state");
    return static_cast<std::size_t>(it - states_.begin());
}

void AnimationController::enter(std::size_t state, double time) {
    current_ = state;
    state_time_ = time;
}

void AnimationController::take_transition() {
    const std::size_t from = *current_;
    // Triggered transitions are tried before exit ones, and among several with set triggers the
    // one added first wins. The trigger it used is reset; others stay set for later frames.
    for (const Transition& t : transitions_) {
        if (t.from != from || !t.trigger || !is_trigger_set(*t.trigger)) continue;
        reset_trigger(*t.trigger);
        enter(t.to, 0.0);
        return;
    }
    const AnimationClip& clip = states_[from].clip;
    // The tolerance lets a clip end on a frame that rounding leaves just short of its length. The
    // time carried over would then be slightly negative, hence the floor at 0 below. A 1-second
    // clip left at 1.02 starts the next state at 0.02.
    if (clip.loops() || state_time_ + kTimeTolerance < clip.length()) return;
    for (const Transition& t : transitions_) {
        if (t.from != from || t.trigger) continue;
        // The time past the end carries over, so a chain of clips keeps its timing.
        enter(t.to, std::max(0.0, state_time_ - clip.length()));
        return;
    }
}

void AnimationController::on_frame() {
    if (states_.empty()) return;
    if (!current_) {
        // The first frame shows the default clip at time 0: no delta is added and triggers wait
        // for the next frame.
        enter(default_state_, 0.0);
    } else {
        state_time_ += Time::delta();
        take_transition();
    }
    writer_.write(scene_object(), states_[*current_].clip, state_time());
}

}  // namespace engine
