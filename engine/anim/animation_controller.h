#pragma once

// AnimationController: plays one clip at a time on its object and the objects below it,
// moving between named states on triggers and at the ends of clips. Set up in scene code:
//
//   auto& shield = object.add_component<AnimationController>();
//   shield.add_state("Open", open_clip);
//   shield.add_state("Closing", closing_clip);
//   shield.add_state("Closed", closed_clip);
//   shield.add_transition("Open", "CloseShield", "Closing");
//   shield.add_exit_transition("Closing", "Closed");
//   ...
//   shield.set_trigger("CloseShield");
//
// Each frame, in on_frame and in game time: the state's time advances, at most one
// transition is taken, and the state's clip poses the objects.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_writer.h"
#include "engine/core/component.h"

namespace engine {

class AnimationController : public Component {
public:
    // Adds a state that plays `clip`. The first state added is the default one unless
    // set_default_state names another. Raises DuplicateKeyError for a name already taken.
    void add_state(std::string name, AnimationClip clip);
    // Raises ArgumentError for an unknown state.
    void set_default_state(std::string_view name);

    // In state `from`, a set `trigger` moves to state `to` (and is used up).
    void add_transition(std::string_view from, std::string trigger, std::string_view to);
    // When the clip of `from` (not looping) reaches its end, move on to `to`.
    void add_exit_transition(std::string_view from, std::string_view to);

    // A set trigger stays set until a transition from the current state uses it or it is
    // reset, so a trigger the current state has no use for waits for a state that has.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool is_trigger_set(std::string_view name) const;

    // The state playing; empty until the controller's first frame enters the default one.
    const std::string& current_state() const;
    // Seconds of game time since the current state was entered.
    float state_time() const { return static_cast<float>(state_time_); }

protected:
    void on_frame() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Transition {
        std::size_t from;
        std::optional<std::string> trigger;  // none: an exit transition
        std::size_t to;
    };

    std::size_t index_of(std::string_view state) const;
    void enter(std::size_t state, double time);
    void take_transition();

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::size_t default_state_ = 0;
    std::optional<std::size_t> current_;
    double state_time_ = 0.0;  // summed in double so that long states keep frame accuracy
    PoseWriter writer_;
};

}  // namespace engine
