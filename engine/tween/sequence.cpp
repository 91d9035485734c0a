/*
 * Plays tweens in order as one playable that the TweenSystem drives. Sequence is a handle sharing
 * a SequenceState; create() registers that state, append() hands tweens over to it, and advance()
 * works through them before running the completion. Killing goes through the same state, so every
 * copy of the handle sees it.
 */
#include "engine/tween/sequence.h"

#include <limits>
#include <vector>

#include "engine/core/errors.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace detail {

class SequenceState final : public Playable {
public:
    // Returns -1 while there is more to play or after a kill, otherwise the time left over. If dt
    // is 0.05 and the step needs 0.02, the next step gets 0.03.
    double advance(double dt) override {
        if (done()) return -1.0;
        // A step that ends within this frame hands the rest of the frame to the next one,
        // so the steps keep their places in time whatever the frame length.
        double left = dt;
        for (; current < steps.size(); ++current) {
            TweenState& step = *steps[current];
            if (step.done()) continue;  // killed from outside: the next step takes over
            left = step.advance(left);
            if (left < 0.0 || killed) return -1.0;  // running, or killed by its completion
        }
        // Set before the callback runs, so a callback that looks at the sequence finds it over.
        finished = true;
        run_completion(on_complete, "sequence");
        return left;
    }

    void finish_now() override {
        if (done()) return;
        for (; current < steps.size(); ++current) {
            steps[current]->finish_now();
            // A step's completion may kill this sequence; the remaining steps and the sequence's
            // own completion are then skipped.
            if (killed) return;
        }
        finished = true;
        run_completion(on_complete, "sequence");
    }

    void stop() override {
        if (done()) return;
        killed = true;
        for (auto& step : steps)
            step->stop();
    }

    std::vector<std::shared_ptr<TweenState>> steps;
    // The step now playing; those before it are over, and it equals steps.size() once all have
    // ended.
    std::size_t current = 0;
};

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceState> state) : state_(std::move(state)) {}

Sequence Sequence::create() {
    auto state = std::make_shared<detail::SequenceState>();
    // An empty sequence ends on its first advance, so steps have to be appended before that.
    TweenSystem::get().add(state);
    return Sequence(std::move(state));
}

Sequence& Sequence::append(Tween tween) {
    if (!state_) return *this;
    detail::TweenState* step = tween.state_.get();
    if (step == nullptr) throw ArgumentAbsentError("An empty tween cannot be appended.", "tween");
    if (state_->done()) throw InvalidOperationError("The sequence is over.");
    if (step->owned) throw InvalidOperationError("The tween is in a sequence already.");
    if (step->time > 0.0 || step->started || step->done())
        throw InvalidOperationError("The tween has already run on its own.");
    // All checks come before this point, so a refused tween is not marked as owned and the
    // sequence is unchanged.
    step->owned = true;
    state_->steps.push_back(std::move(tween.state_));
    return *this;
}

Sequence& Sequence::on_complete(std::function<void()> callback) {
    if (state_) state_->on_complete = std::move(callback);
    return *this;
}

void Sequence::kill(bool complete) {
    if (!state_) return;
    if (complete) {
        state_->finish_now();
    } else {
        state_->stop();
    }
}

bool Sequence::is_active() const {
    return state_ && !state_->done();
}

float Sequence::duration() const {
    if (!state_) return 0.0f;
    double total = 0.0;
    for (const auto& step : state_->steps) {
        // Negative loops mean endless. A step without duration adds just its delay, whatever its
        // loops; delay 0.2 and duration 0.3 with 2 loops add 0.8.
        if (step->loops < 0 && step->duration > 0.0f) return std::numeric_limits<float>::infinity();
        total += step->delay +
                 static_cast<double>(step->duration) * (step->duration > 0.0f ? step->loops : 0);
    }
    return static_cast<float>(total);
}

}  // namespace engine
