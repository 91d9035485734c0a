#pragma once

// TweenSystem: advances every live tween and sequence once a frame, in the animation step
// (after on_frame, delayed calls and routines, before on_late_frame), by the frame's game
// time. Made on the first tween; tweens and sequences add themselves.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class Runtime;

namespace detail {
class Playable;
}

class TweenSystem : public System {
public:
    explicit TweenSystem(Runtime& runtime) : runtime_(runtime) {}

    // The running runtime's tween system; raises InvalidOperationError without a runtime.
    static TweenSystem& get();

    void add(std::shared_ptr<detail::Playable> playable);
    // Tweens and sequences still playing on their own (not as steps of a sequence).
    std::size_t playing_count() const;

    void on_animate() override;

private:
    Runtime& runtime_;
    std::vector<std::shared_ptr<detail::Playable>> playing_;
};

}  // namespace engine
