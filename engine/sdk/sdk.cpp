/*
 * Logs and counts SDK calls in the current runtime's SdkSystem, which the static methods reach
 * through sdk(). Social::init only queues its callback; on_frame_end counts the frames down and
 * delivers it.
 */
#include "engine/sdk/sdk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::sdk {

namespace {

SdkSystem& sdk() {
    return Runtime::current().system<SdkSystem>();
}

}  // namespace

void Analytics::initialize() {
    ++sdk().analytics_;
    Log::info("Analytics SDK: initialised");
}

int Analytics::initializations() {
    return sdk().analytics_;
}

void Social::init(std::function<void()> on_init_complete) {
    SdkSystem& s = sdk();
    // The delay is fixed here, whereas success is read at delivery, so set_behaviour can still
    // change the outcome of a waiting init.
    s.pending_.push_back({std::move(on_init_complete), std::max(s.behaviour_.frames_late, 1)});
}

bool Social::is_initialized() {
    return sdk().social_initialized_;
}

void Social::activate_app() {
    Log::info("Social SDK: app activation {}", ++sdk().activations_);
}

int Social::activations() {
    return sdk().activations_;
}

void Social::set_behaviour(Behaviour behaviour) {
    sdk().behaviour_ = behaviour;
}

void SdkSystem::on_frame_end() {
    if (pending_.empty()) return;
    for (Pending& p : pending_) --p.frames_left;
    // The stable partition keeps completions due on the same frame in the order of their init
    // calls.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [](const Pending& p) { return p.frames_left > 0; });
    std::vector<Pending> ready(std::make_move_iterator(due), std::make_move_iterator(pending_.end()));
    // Due entries leave pending_ before any callback runs, since a callback may call init again
    // and grow the vector.
    pending_.erase(due, pending_.end());
    for (Pending& p : ready) {
        if (behaviour_.succeeds && !social_initialized_) {
            social_initialized_ = true;
            Log::info("Social SDK: initialised");
        } else if (!behaviour_.succeeds) {
            Log::warning("Social SDK: initialisation failed");
        }
        // The callback runs after a failure too, so it has to ask is_initialized().
        if (p.callback) p.callback();
    }
}

}  // namespace engine::sdk
