/*
 * Keeps the list of playing tweens and sequences and advances them once per animation step. add()
 * stamps each with the current frame, and on_animate() uses the stamp to hold it back until the
 * next one.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/tween/tween_state.h"

namespace engine {

TweenSystem& TweenSystem::get() {
    return Runtime::current().system<TweenSystem>();
}

void TweenSystem::add(std::shared_ptr<detail::Playable> playable) {
    playable->created_frame = runtime_.time().frame;
    playing_.push_back(std::move(playable));
}

std::size_t TweenSystem::playing_count() const {
    return static_cast<std::size_t>(std::count_if(
        playing_.begin(), playing_.end(), [](const auto& p) { return !p->owned && !p->done(); }));
}

void TweenSystem::on_animate() {
    const double dt = runtime_.time().frame_delta;
    const std::uint64_t frame = runtime_.time().frame;
    // By index and through a copy: completions may start tweens, which land at the end.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        std::shared_ptr<detail::Playable> playable = playing_[i];
        // Skips entries that ended or were taken over by a sequence since the last sweep, and
        // those added during this frame.
        if (playable->owned || playable->done() || playable->created_frame == frame) continue;
        playable->advance(dt);
    }
    // Removed only after the loop, so indices stay valid while callbacks run.
    std::erase_if(playing_, [](const auto& p) { return p->owned || p->done(); });
}

}  // namespace engine
