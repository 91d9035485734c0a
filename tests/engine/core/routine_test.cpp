// Routines: when they resume, and everything that ends them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Harness;

// Marks its destruction, to show that ending a routine frees what its frame holds.
struct Witness {
    // Points to a flag outside the coroutine frame, because the witness itself is gone by the time
    // a test looks.
    bool* freed;
    ~Witness() { *freed = true; }
};

struct Runner : Component {
    std::vector<std::string> log;
    bool freed = false;

    void note(const std::string& what) {
        // Stamps each entry with the frame number, so "waited@60" shows both what happened and on
        // which frame.
        log.push_back(what + "@" + std::to_string(Time::frame_count()));
    }

    Routine Waits(float seconds) {
        note("start");
        co_await wait_seconds{seconds};
        note("waited");
    }
    Routine Frames() {
        // A local of the coroutine, so its destructor runs when the loop finishes or when the
        // suspended frame is destroyed early.
        Witness witness{&freed};
        for (int i = 0; i < 3; ++i) {
            co_await next_frame{};
            note("tick");
        }
    }
    Routine Forever() {
        Witness witness{&freed};
        // Never finishes by itself, so freed can turn true only when something else ends the
        // routine.
        while (true) {
            co_await next_frame{};
            note("tick");
        }
    }
    Routine StopsItself() {
        co_await next_frame{};
        note("before stop");
        // Called from inside the running routine. The code goes on to the next co_await and is not
        // resumed after it.
        stop_all_routines();
        co_await next_frame{};
        note("after stop");
    }
    Routine Real(float seconds) {
        co_await wait_real_seconds{seconds};
        note("real");
    }
    Routine FailsLater() {
        // Suspends first, so the error is raised during a later frame, when start_routine has
        // already returned.
        co_await next_frame{};
        throw FormatError("bad routine");
    }
    Routine FailsAtOnce() {
        throw FormatError("bad start");
        // Never reached, but its presence makes this a coroutine. Without it the throw would come
        // from an ordinary function before any Routine existed.
        co_return;
    }
    // Nested: each step waits its own way; the outer goes on when a step ends.
    Routine Step(const std::string& name, float seconds) {
        note(name + " begins");
        co_await wait_seconds{seconds};
        note(name + " ends");
    }
    Routine Steps() {
        Witness witness{&freed};
        // Step takes its name by reference. The temporary string is kept in this routine's frame
        // until the co_await expression ends, so it outlives the step's own wait.
        co_await Step("a", 0.0f);
        co_await Step("b", 0.5f);
        note("done");
    }
    // Ends without ever suspending, so awaiting it costs no frame.
    Routine Nothing() { co_return; }
    Routine ManyStepsInOneFrame(int count) {
        for (int i = 0; i < count; ++i) co_await Nothing();
        note("all");
    }
    Routine CatchesAStepsError() {
        try {
            // An error raised in the awaited routine comes out of the co_await, so an ordinary try
            // block can catch it.
            co_await FailsLater();
        } catch (const FormatError& e) {
            note(std::string("caught ") + e.what());
        }
    }
};

Runner& make_runner() {
    return SceneObject::create("runner").add_component<Runner>();
}

TEST(Routines, AZeroWaitEndsOnTheNextFrame) {
    Harness h;
    Runner& r = make_runner();
    h.step();
    r.start_routine(r.Waits(0.0f));
    EXPECT_THAT(r.log, ElementsAre("start@1")) << "the first part runs at once";
    h.step();
    EXPECT_THAT(r.log, ElementsAre("start@1", "waited@2"));
}

TEST(Routines, ATimedWaitEndsOnTheFrameThatReachesIt) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Waits(1.0f));
    // 59 frames of 1/60 s make 0.983 s, and the wait must hold until frame 60 makes the full
    // second.
    h.step(59);
    EXPECT_EQ(r.log.size(), 1u);
    h.step(1);
    EXPECT_THAT(r.log, ElementsAre("start@0", "waited@60"));
}

TEST(Routines, NextFrameResumesOncePerFrameAndTheFrameIsFreedAtTheEnd) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Frames());
    // Two frames more than the routine needs, to show that it does not tick again after its third.
    h.step(5);
    EXPECT_THAT(r.log, ElementsAre("tick@1", "tick@2", "tick@3"));
    EXPECT_TRUE(r.freed);
}

TEST(Routines, EndWhenTheComponentIsDestroyed) {
    Harness h;
    Runner& r = make_runner();
    // The flag lies inside the component. Reading it after destroy_immediate relies on the memory
    // lasting until the end of the frame, so the check must come before the next step.
    bool* freed = &r.freed;
    r.start_routine(r.Forever());
    h.step(2);
    destroy_immediate(r);
    EXPECT_TRUE(*freed);
    h.step(2);  // nothing resumes a destroyed component
}

TEST(Routines, EndWhenTheObjectIsDeactivatedAndStayEnded) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Forever());
    h.step(2);
    r.scene_object().set_active(false);
    EXPECT_TRUE(r.freed);
    // Activating the object again must not revive the routine: the log keeps its two ticks from
    // before.
    r.scene_object().set_active(true);
    h.step(2);
    EXPECT_THAT(r.log, ElementsAre("tick@1", "tick@2"));
}

TEST(Routines, DisablingTheComponentDoesNotEndThem) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Frames());
    // Unlike deactivating the object, this leaves the routine alone, and all three ticks still
    // arrive.
    r.set_enabled(false);
    h.step(3);
    EXPECT_EQ(r.log.size(), 3u);
}

TEST(Routines, StopAllEndsThemFromOutsideAndFromInside) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Forever());
    h.step(1);
    r.stop_all_routines();
    EXPECT_TRUE(r.freed);

    r.log.clear();
    // Started on frame 1, it first resumes on frame 2. Frames 3 and 4 would show "after stop" if
    // it went on.
    r.start_routine(r.StopsItself());
    h.step(3);
    EXPECT_THAT(r.log, ElementsAre("before stop@2"));
}

TEST(Routines, StopRoutineEndsOnlyThatOne) {
    Harness h;
    Runner& r = make_runner();
    RoutineId forever = r.start_routine(r.Forever());
    r.start_routine(r.Waits(0.0f));
    // Stopped before any frame has passed, so Forever leaves no tick at all, while the other wait
    // ends normally.
    r.stop_routine(forever);
    h.step(2);
    EXPECT_THAT(r.log, ElementsAre("start@0", "waited@1"));
}

TEST(Routines, RealTimeWaitsIgnoreTheTimeScale) {
    Harness h;
    Runner& r = make_runner();
    Time::set_scale(0.0f);
    r.start_routine(r.Real(0.5f));
    r.start_routine(r.Waits(0.5f));
    // 30 frames make 0.5 s of real time, but at scale 0 game time stands still and the Waits
    // routine stays suspended.
    h.step(30);
    EXPECT_THAT(r.log, ElementsAre("start@0", "real@30"));
}

TEST(Routines, ErrorsInTheFirstPartReachTheCallerAndLaterOnesAreLogged) {
    Harness h;
    Runner& r = make_runner();
    EXPECT_THROW(r.start_routine(r.FailsAtOnce()), FormatError);
    r.start_routine(r.FailsLater());
    h.step(2);
    // ASSERT rather than EXPECT, since the next line indexes the list and must not run if it is
    // empty.
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_THAT(h.errors()[0], ::testing::HasSubstr("bad routine"));
}

TEST(Routines, AnAwaitedRoutineRunsAtOnceAndTheAwaitingOneGoesOnWhenItEnds) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Steps());
    EXPECT_THAT(r.log, ElementsAre("a begins@0"));
    h.step(31);
    // The zero wait of a ends on frame 1, and b begins in that same frame. Its 0.5 s is 30 frames,
    // so it ends on frame 31, where the outer routine also finishes.
    EXPECT_THAT(r.log, ElementsAre("a begins@0", "a ends@1", "b begins@1", "b ends@31", "done@31"));
    EXPECT_TRUE(r.freed);
}

TEST(Routines, EndingTheOuterRoutineEndsTheOneItAwaits) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.Steps());
    h.step(2);
    r.stop_all_routines();
    EXPECT_TRUE(r.freed);
    // Runs well past frame 31, where b would have ended had it survived its outer routine.
    h.step(40);
    EXPECT_THAT(r.log, ElementsAre("a begins@0", "a ends@1", "b begins@1"));
}

TEST(Routines, AStepsErrorReachesTheAwaitingRoutine) {
    Harness h;
    Runner& r = make_runner();
    r.start_routine(r.CatchesAStepsError());
    h.step(2);
    EXPECT_THAT(r.log, ElementsAre("caught bad routine@1"));
    // A caught error counts as handled and must not be logged as well.
    EXPECT_TRUE(h.errors().empty());
}

TEST(Routines, AMillionStepsInOneFrameKeepTheStackFlat) {
    Harness h;
    Runner& r = make_runner();
    // Each step ends at once and hands control back to the loop. If every return added a stack
    // frame, a million of them would overflow. No h.step is needed, as all of it runs inside
    // start_routine.
    r.start_routine(r.ManyStepsInOneFrame(1000000));
    EXPECT_THAT(r.log, ElementsAre("all@0"));
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    Harness h;
    Runner& r = make_runner();
    r.scene_object().set_active(false);
    EXPECT_THROW(r.start_routine(r.Frames()), InvalidOperationError);
}

}  // namespace
}  // namespace engine
