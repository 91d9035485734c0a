// Delayed calls by name: when they run, their order, and what they survive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Harness;

// Ties names to actions for call_later to look up. The actions capture this, so they are usable
// only while the component lives, and ran keeps the order in which they were carried out.
struct Caller : Component {
    std::vector<std::string> ran;
    std::uint64_t ran_in_frame = 0;
    Caller() {
        register_call("Ping", [this] {
            ran.push_back("Ping");
            ran_in_frame = Time::frame_count();
        });
        register_call("Pong", [this] { ran.push_back("Pong"); });
        // Records itself before it schedules Ping with no delay, so the journal shows whether that
        // Ping runs in the same pass or waits for the next frame.
        register_call("Chain", [this] {
            ran.push_back("Chain");
            call_later("Ping", 0.0f);
        });
    }
};

TEST(DelayedCalls, AZeroDelayRunsOnTheNextFrameAndNeverInTheSchedulingOne) {
    Harness h;
    auto& caller = SceneObject::create("c").add_component<Caller>();
    // Moves the count to frame 1, so a Ping run in the scheduling frame would record 1 and not the
    // 2 expected below.
    h.step();
    caller.call_later("Ping", 0.0f);
    EXPECT_TRUE(caller.has_pending_call("Ping"));
    h.step();
    EXPECT_THAT(caller.ran, ElementsAre("Ping"));
    EXPECT_EQ(caller.ran_in_frame, 2u);
    EXPECT_FALSE(caller.has_pending_call("Ping"));
}

TEST(DelayedCalls, ACallRunsOnTheFrameThatReachesItsDueTime) {
    Harness h;
    auto& caller = SceneObject::create("c").add_component<Caller>();
    caller.call_later("Ping", 1.0f);
    // After 59 frames the clock stands near 0.983 s, short of the one second asked for.
    h.step(59);
    EXPECT_TRUE(caller.ran.empty());
    h.step(1);  // sixty frames of 1/60 s do not add up to exactly 1 in binary
    EXPECT_THAT(caller.ran, ElementsAre("Ping"));
}

TEST(DelayedCalls, DueCallsRunFirstInFirstOut) {
    Harness h;
    auto& caller = SceneObject::create("c").add_component<Caller>();
    caller.call_later("Pong", 0.5f);
    caller.call_later("Ping", 0.1f);
    caller.call_later("Chain", 0.2f);
    // One frame of a whole second makes all three calls due together. They run in the order they
    // were scheduled, not by due time: Pong at 0.5 s comes before Ping at 0.1 s.
    h.step(1, 1.0);
    EXPECT_THAT(caller.ran, ElementsAre("Pong", "Ping", "Chain"))
        << "the Ping that Chain schedules waits for the next frame";
    h.step(1);
    EXPECT_THAT(caller.ran, ElementsAre("Pong", "Ping", "Chain", "Ping"));
}

TEST(DelayedCalls, RunOnInactiveAndDisabledButDieWithTheirComponent) {
    Harness h;
    auto& off_object = SceneObject::create("off");
    auto& on_inactive = off_object.add_component<Caller>();
    auto& disabled = SceneObject::create("disabled").add_component<Caller>();
    auto& doomed = SceneObject::create("doomed").add_component<Caller>();
    for (Caller* c : {&on_inactive, &disabled, &doomed})
        c->call_later("Ping", 0.1f);
    // The calls are already pending when their owners are switched off or destroyed, so this
    // covers what becomes of a scheduled call, not whether one can be scheduled.
    off_object.set_active(false);
    disabled.set_enabled(false);
    destroy_immediate(doomed);
    // Ten frames are about 0.167 s, enough for every 0.1 s call to fall due, the destroyed
    // component's included if it were still held.
    h.step(10);
    EXPECT_THAT(on_inactive.ran, ElementsAre("Ping"));
    EXPECT_THAT(disabled.ran, ElementsAre("Ping"));
}

TEST(DelayedCalls, UnknownNamesAreRefusedAndCancelledCallsDoNotRun) {
    Harness h;
    auto& caller = SceneObject::create("c").add_component<Caller>();
    // The name is checked when the call is scheduled, so a wrong one fails at the caller and not a
    // second later inside a frame.
    EXPECT_THROW(caller.call_later("Nope", 1.0f), InvalidOperationError);
    caller.call_later("Ping", 0.1f);
    caller.call_later("Pong", 0.1f);
    // Cancelling goes by name: Pong has the same delay and the same owner, and still runs.
    caller.cancel_calls("Ping");
    h.step(10);
    EXPECT_THAT(caller.ran, ElementsAre("Pong"));
}

}  // namespace
}  // namespace engine
