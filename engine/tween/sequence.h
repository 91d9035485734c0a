#pragma once

// Sequence: tweens played one after another. Each appended tween begins when the one
// before it ends; its delay is part of its place (a step with delay 0.2 and duration 0.3
// after one ending at 1 s moves from 1.2 s to 1.5 s), and it reads its start value when
// its turn comes. A sequence starts by itself, like a tween: it first advances on the
// frame after it was made. A step with endless loops holds the steps after it back for good.
//
//   Sequence::create()
//       .append(Tween::position_y(ball, 1.0f, 0.3f))
//       .append(Tween::position_y(ball, 0.0f, 0.3f).set_ease(Ease::OutBounce))
//       .on_complete([&] { landed = true; });

#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

namespace detail {
class SequenceState;
}

class Sequence {
public:
    Sequence() = default;

    // Needs a running runtime.
    static Sequence create();

    // Adds a step at the end. Raises InvalidOperationError when the tween has already run
    // on its own or is in a sequence, or when this sequence is over; ArgumentAbsentError
    // for an empty handle. The system leaves the tween to the sequence from then on.
    Sequence& append(Tween tween);
    // Replaces the completion callback: it runs when the last step has ended.
    Sequence& on_complete(std::function<void()> callback);

    // Without completing, every step stays as it is; with, the steps still to come jump
    // to their ends in order, their completions run, then the sequence's.
    void kill(bool complete = false);
    bool is_active() const;
    // The steps' delays and passes added up (infinity with an endless step).
    float duration() const;

    bool operator==(const Sequence&) const = default;

private:
    explicit Sequence(std::shared_ptr<detail::SequenceState> state);

    std::shared_ptr<detail::SequenceState> state_;
};

}  // namespace engine
